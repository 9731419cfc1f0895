// The document's access to the current view (gCurrentView): its projection, view window,
// standard-view code and drawing mapping, installed as the document's ActiveView.
#pragma once

#include "document/active_view.h"

class CurrentViewAccess : public ActiveView {
public:
    bool Exists() const override;
    void ProjectPoints(int32_t n, Pt3D* points) const override;
    void ViewWindow(Pt3D* min, Pt3D* max) const override;
    uint8_t StandardView() const override;
    void SetStandardView(uint8_t code) override;
    void DrawProjectPoints(int32_t n, Pt3D* points) const override;
    void DrawBox3D(const Pt3D& min, const Pt3D& max, Pt3D* viewMin, Pt3D* viewMax) const override;
    void ViewToPixel(double x, double y, int16_t* px, int16_t* py) const override;
    int16_t TextPixelSize(double size) const override;
    void WorldToPixelF(const Pt3D& p, double* px, double* py) const override;
    void ViewToPixelF(double x, double y, double* px, double* py) const override;
    Pt3D ViewToWorld(const Pt3D& v) const override;
    bool PixelToModelF(double px, double py, Pt3D* out) const override;
    Pt3D ViewDirection() const override;
    Pt3D EyePoint() const override;
    // Swaps the current view's model-to-view matrix (and its inverse) for placement x matrix,
    // the one before kept on a stack that the pop takes back.
    void PushPlacement(const Matrix3D& placement) override;
    void PopPlacement() override;
};

// The one instance; the program installs it at start-up (Doc_InstallActiveView), the test
// binaries at their start.
CurrentViewAccess& Views_CurrentViewAccess();
