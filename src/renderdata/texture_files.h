// Texture pictures that documents and settings files name but the textures folder lacks: the
// user is asked once per name and document read whether to locate the file (it is copied into
// the folder), skip it, or skip every further one. The interface layer installs the question.
#pragma once

#include <cstdint>
#include <string>

// The buttons of the question.
constexpr int16_t kTextureLocate = 93;
constexpr int16_t kTextureSkip = 92;
constexpr int16_t kTextureSkipAll = 99;

class TextureFileFixer {
public:
    virtual ~TextureFileFixer() = default;
    // Asks the question; answers the button that closed it (-1 for none).
    virtual int16_t AskMissingTexture(const std::string& question) = 0;
    // The open-file dialog for a file like the name; the picked path, "" when cancelled.
    virtual std::string PickTextureFile(const std::string& name) = 0;
    // A message box of the text and title.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
};

// Installs the question (null: none, every missing file is skipped and logged); answers the one
// installed before.
TextureFileFixer* RENDER_SetTextureFileFixer(TextureFileFixer* fixer);

// 1 when the folder (by its id) holds a file of exactly that name; otherwise 0, after asking
// the user unless the name is shorter than five characters, was asked about already in this
// read (letter case aside) or Skip All was chosen. Locating copies the picked file into the
// folder under the name's last component, never over an existing file, and still answers 0.
int16_t RENDER_FixTextureFileName(const std::string& name, int16_t folderId);
// Whether the folder's file list holds the name, letter case counting.
bool RENDER_FolderHasFile(const std::string& name, int16_t folderId);
// Whether the name (letter case aside) and folder were not asked about since the last reset.
bool RENDER_NotYetAsked(const std::string& name, int16_t folderId);
// A document read finished: the next question starts afresh and Skip All is forgotten.
void RENDER_TextureQuestionsNewRead();
// Forgets everything (tests).
void RENDER_ResetTextureQuestions();
