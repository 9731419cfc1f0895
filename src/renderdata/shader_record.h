// Shader records of the document stream: texts as a length and characters, and the records of
// the class wrappers that entity records call (a version, then the shader record).
#pragma once

#include <cstddef>
#include <cstdint>

class DocumentStream;
class qenShader;
class qenShaderColor;

// A text: a Short length, then the characters and their terminator when the length is above 0.
void SHADER_WriteString(DocumentStream* s, uint8_t type, const char* text);
// Reads a text into the buffer; a longer text is read whole and cut to size - 1 characters.
void SHADER_ReadString(DocumentStream* s, uint8_t type, char* buffer, size_t size);

// Wrapper records of every class but the colour class: the version 1, then the shader record.
// The version read is not looked at. Answers the shader record's result.
int16_t SHADER_WriteWrapperRecord(qenShader& shader, DocumentStream* s, uint8_t type);
int16_t SHADER_ReadWrapperRecord(qenShader& shader, DocumentStream* s, uint8_t type);
// The colour wrapper's: the version, the use-entity-colour byte and, when it is 1, the two
// argument names and factors, then the shader record.
int16_t SHADER_WriteColorRecord(qenShaderColor& shader, DocumentStream* s, uint8_t type);
int16_t SHADER_ReadColorRecord(qenShaderColor& shader, DocumentStream* s, uint8_t type);
