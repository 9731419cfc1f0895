// Shared helpers of the model and files tests: the kernel fixture with the error reporting
// switched on around each test, and the fixture with the usual program state of a document.
#pragma once

#include "base/run_state.h"
#include "common/layer_state.h"
#include "document/document.h"
#include "document/entity_test_support.h"
#include "kernel/kernel_test_support.h"
#include "model/kernel_report.h"

// The kernel fixture with kernel error reports switched on around each test.
class ModelTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        GEI_SetErrorReporting(1);
    }
    void TearDown() override {
        GEI_SetErrorReporting(1);
        KernelTest::TearDown();
    }
};

// The kernel fixture with the usual program state of a document (layers, entity list, texts
// "Kind<id>", preferences, display settings), reset around each test.
class GeiTest : public ModelTest {
protected:
    void SetUp() override {
        // Every layer's state goes back before the kernel fixture sets its folders.
        ResetDocument();
        ModelTest::SetUp();
        MakeDocument();
    }
    // A new document in place of the one there: the program state reset, then the document
    // with its layer tree (current layer "Model"), entity list, selection and undo history,
    // the texts and the preferences.
    void NewDocument() {
        ResetDocument();
        MakeDocument();
    }
    void TearDown() override {
        ResetDocument();
        ModelTest::TearDown();
    }
    void ResetDocument() { zdtest::ResetProgramState(); }

private:
    void MakeDocument() {
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        DocLayers()->SetCurrentLayer(static_cast<uint16_t>(DocLayers()->AddLayer("Model", 0)));
        gDocument->entities = new EntListClass();
        gSelect = new SelectSet();
        gDocument->undo = new UndoList();
        gIString = new IString();
        zdtest::LoadTestStrings(gIString);
        PREFS_CreateStore();
    }
};
