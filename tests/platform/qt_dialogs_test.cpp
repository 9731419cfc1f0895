// Qt's system dialogs on the live host (offscreen platform): the answer comes from the button
// pressed, and our paint messages keep flowing while the dialog is up.
#include "platform_test_support.h"

#include "platform/plat/qt_host.h"
#include "platform/plat/system_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace zdtest::platform {
namespace {

class QtDialogsTest : public PlatformTest {
protected:
    QtDialogsTest() {
        plat::InstallHost(std::make_unique<plat::QtHost>());
        RegisterTestClass("LiveDlg", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
};

// Presses the button with the text on the modal dialog once it is up and `ready` holds.
void PressWhenUp(const QString& text, std::function<bool()> ready, int* tries) {
    QTimer::singleShot(20, [text, ready, tries] {
        ++*tries;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || (!ready() && *tries < 100)) {
            PressWhenUp(text, ready, tries);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == text)
                b->click();
    });
}

TEST_F(QtDialogsTest, AMessageBoxAnswersTheButtonPressedWhilePaintingGoesOn) {
    HWND w = MakeTop("LiveDlg", 10, 10, 80, 60);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    MessageLog().clear();
    InvalidateRect(w, nullptr, TRUE);  // painted only if the dialog keeps our queue going
    auto painted = [w] { return !Filtered({WM_PAINT}, w).empty(); };
    int tries = 0;
    PressWhenUp("No", painted, &tries);
    const int answer = plat::Dialogs().MessageBox(w, "Save changes?", "Zandor", plat::kMbYesNoCancel);
    EXPECT_EQ(answer, plat::kIdNo);
    EXPECT_TRUE(painted());
    DestroyWindow(w);
}

}  // namespace
}  // namespace zdtest::platform
