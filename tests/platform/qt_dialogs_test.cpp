// Qt's system dialogs on the live host (offscreen platform): the answer comes from the button
// pressed, and our paint messages keep flowing while the dialog is up.
#include "platform_test_support.h"

#include "platform/plat/qt_host.h"
#include "platform/plat/system_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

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

// The box had the keyboard; once it is answered the window it was asked over has it again
// (without a window manager nobody else hands it back).
TEST_F(QtDialogsTest, TheOwnerHasTheKeyboardAgainOnceTheBoxIsAnswered) {
    HWND w = MakeTop("LiveDlg", 10, 10, 80, 60);
    auto* host = dynamic_cast<plat::QtHost*>(&plat::CurrentHost());
    ASSERT_NE(host, nullptr);
    QWindow* owner = host->WindowOf(w);
    ASSERT_NE(owner, nullptr);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    QCoreApplication::processEvents();
    int tries = 0;
    PressWhenUp("OK", [] { return true; }, &tries);
    EXPECT_EQ(plat::Dialogs().MessageBox(w, "Done.", "Zandor", 0), plat::kIdOk);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), owner);
    DestroyWindow(w);
}

}  // namespace
}  // namespace zdtest::platform
