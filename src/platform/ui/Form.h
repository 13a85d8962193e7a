#pragma once
// The window base. Every window of the program is a class with one
// program-wide instance reached by its name (frmSeries(), MDIPrinc() ...).
// Public members are its inputs, public methods its services. Its widgets
// are built on first show or on first touch of a control and destroyed on
// close; the instance itself, with its public variables, lives on.

#include "platform/ui/Registro.h"

#include <QString>
#include <QStringList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

class Form {
public:
    Form(const QString& name, bool mdiChild);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }

    // Why a window closes: its close box, or the program's own call.
    enum UnloadReason { vbFormControlMenu = 0, vbFormCode = 1 };

    // The window's top widget; builds the window (load handler) when needed.
    QWidget* Widget();
    bool IsLoaded() const { return !widget_.isNull(); }

    // Finds a control by its name (objectName), building the window first.
    // Returns nullptr when there is none.
    template <class T = QWidget>
    T* Ctl(const QString& controlName) {
        QWidget* w = Widget();
        if (!w) return nullptr;   // the load handler closed the window again
        if (w->objectName() == controlName) return qobject_cast<T*>(w);
        return w->findChild<T*>(controlName);
    }
    // The sub-window or dialog holding the window; nullptr when not loaded.
    // Does not build the window.
    QWidget* Frame() const { return frame_; }

    // Shows the window: an MDI child of the main window, or a top-level
    // window when it is not an MDI child. Runs the activate handler when the
    // window was not the active one. A child window is visible as soon as it
    // is loaded; showing it brings it forward and activates it.
    void Show();
    // Gives the window the focus as a click on it does: it comes forward
    // and active, and its control that last had the focus takes it again
    // (the first control of its order when none had it yet).
    void SetFocus();
    // Brings a window on screen back to the front and active, with the
    // control that last had the focus there, as a click on its title bar
    // does: nothing is shown, fitted or placed anew. Used when the box or
    // window in front of it closes.
    void BringBack();
    // Shows the window modally and returns when it is hidden or closed.
    // Headless, the call is answered by the dialog script (ui::Dialogs): the
    // queued handler acts on the shown window, and a window still on screen
    // afterwards is closed, as Esc would. A child window loaded for a modal
    // show is built as a dialog.
    void ShowModal();
    bool IsModal() const { return modal_; }
    void Hide();
    bool IsVisible() const;
    // Closes the window: asks QueryUnload, runs Unload, destroys the widgets.
    // Returns false when the window refused to close.
    bool Close();

    // Reading the caption builds nothing; setting it builds the window, as
    // touching any of its properties does.
    QString Caption() const;
    void SetCaption(const QString& caption);

    // Centres the window in the main window's client area.
    void CentreInMain();
    // Centres a dialog not yet placed by its code (nor shown before).
    void CentreIfUnplaced();

    // Outer size and position in twips (position inside the main window's
    // client area for a child window, on the screen for the others).
    // Reading builds nothing: 0 when the window is not loaded.
    int Width() const;
    int Height() const;
    int Left() const;
    int Top() const;
    void Move(int leftTwips, int topTwips);

    // The window that was activated last and is still loaded (nullptr if none).
    static Form* Active();
    // The window that opened this one (the active one when it was shown),
    // or nullptr. Closing or hiding this window in front hands the front
    // back to it, else to the window active before this one.
    Form* Opener() const { return opener_; }
    // The names of the windows made so far in this run, in order (a window
    // is made at the first use of its name, not when it is shown).
    static QStringList Constructed();
    // The names windows parked out of view (ParkOutOfView) that matched no
    // control of theirs, as "window: name", in the order met.
    static QStringList ParkingErrors();
    // A key held down through something that took no keys (a wait): it is
    // dropped, repeats included, until it is released, as the rest of a key
    // that closed a window is; its next press acts as usual.
    // `releasedAt`: the moment of its last release seen (0 while it is still
    // down), which a repeat press may share.
    static void DropUntilReleased(int key, quint64 releasedAt = 0);

protected:
    // Builds the controls in `top` (sizes in pixels; use ui::twips()).
    virtual void Build(QWidget* top) = 0;
    // The load handler, run once after Build.
    virtual void Load() {}
    // The activate handler, run each time the window becomes active.
    virtual void Activate() {}
    // Return false to refuse closing.
    virtual bool QueryUnload() { return true; }
    // Runs before the widgets are destroyed.
    virtual void Unload() {}
    // Key handling at window level (key preview): return true to consume.
    virtual bool KeyPress(int key, Qt::KeyboardModifiers mods) { return false; }
    // The same for the release of a key.
    virtual bool KeyUp(int key, Qt::KeyboardModifiers mods) { return false; }

    // A window whose top widget is not a dialog or a child window (the main
    // window) creates it here; nullptr means the usual frame.
    virtual QWidget* CreateTopLevel() { return nullptr; }

    // Keys that act at their release, and only when this window saw the press
    // outside a drop-down list: the release of the key that opened the window,
    // or of one that chose in a list, does nothing. ArmKey goes in KeyPress.
    void ArmKey(int key);
    bool ReleaseArmedKey(int key);
    // The usual window keys at release: F6 (and Enter when asked) runs
    // `accept`, Esc closes without saving.
    bool AcceptCancelOnRelease(int key, const std::function<void()>& accept, bool acceptOnEnter);
    // For a window whose only key is Esc: its press (in KeyPress) and its
    // release (in KeyUp), which closes the window. True for Esc, taken.
    bool EscPress(int key);
    bool EscCloses(int key);

    // Inside QueryUnload/Unload: why the window closes (UnloadReason).
    int UnloadMode() const { return unloadMode_; }

    // Size of the window in twips, as a Part gives Width and Height: the
    // outer size, title bar and borders included.
    void SetSize(int widthTwips, int heightTwips);
    // Size of the window's inside in twips, for a window that measures its
    // own content.
    void SetClientSize(int widthTwips, int heightTwips);
    // Whether the title bar offers the maximise button (it does unless the
    // window drops it).
    void SetMaxButton(bool on);
    // From the window's build: controls it keeps out of view on purpose.
    // They hold values or state, and the buttons among them answer their
    // access keys, but no one sees them, whatever the window's code does with
    // them later. Each name must be a control of the window once it is
    // loaded: one that matches none stops a debug build and is recorded
    // (ParkingErrors) in any other.
    void ParkOutOfView(const QStringList& controlNames);

private:
    friend class FormEventFilter;
    void Load_();
    void DestroyWidgets();
    bool CloseFor(int reason);
    void ApplySize();
    void ApplyMaxButton();
    void KeepInsideMain();
    // Window fit (Form_Ajuste.cpp): the inside grows to hold the box of the
    // visible controls with the margin they leave on the left and the top;
    // a window larger than its area (the main window's for a child window,
    // the screen's for the others) takes the area's size and scrolls.
    void FitToControls();
    void FitToArea();
    QSize ControlsBox() const;
    bool ScrollInside(const QSize& inside);
    void Recentra(const QSize& before);
    // A top-level window shown for the first time learns the desktop's frame
    // around it: should the frame take it beyond the screen, it fits again.
    void AfterShowFit();
    // Moves the controls the window parked (ParkOutOfView) into a hidden
    // holder: never shown, never met by the fit, their access keys still act.
    void ParkControls();
    void GiveAccessKeys();
    bool UseAccessKey(int key);
    // A window whose accept button is marked with F6 ("Aceptar (F6)", or a
    // tool tip saying so) takes F6 for itself in every one of its controls:
    // F6 never reaches the main window's menus from there.
    bool AcceptsWithF6() const;
    // Presses that button when it is shown and enabled; false when there is
    // none to press (F6 then does nothing).
    bool RunF6Accept();
    bool BuiltAsChild() const;
    static void Activated(Form* form);
    // Front and focus (Form.cpp): the opener is noted as the window shows;
    // when it goes away in front, the window it hands the front to is its
    // opener (or the opener's, when that one is gone), else the one active
    // before it.
    void NoteOpener();
    bool InFront() const;
    Form* HandBackTarget() const;
    void HandBack();
    QWidget* FocusControl() const;
    static void NoteFocus(QWidget* now);
    static void TrackFocus();

    QString name_;
    int armedKey_ = 0;
    bool mdiChild_;
    bool modal_ = false;
    bool loading_ = false;
    bool closing_ = false;
    bool buildForModal_ = false;
    bool ownTop_ = false;   // the window makes its own top widget (the main window)
    int unloadMode_ = vbFormCode;
    int widthTwips_ = 0;
    int heightTwips_ = 0;
    bool outerSize_ = true;
    bool maxButton_ = true;
    bool centred_ = false;   // placed by CentreInMain: centred again when the fit changes its size
    QString caption_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> frame_;   // MDI sub-window or dialog holding widget_
    QStringList parked_;            // controls kept out of view (ParkOutOfView)
    Form* opener_ = nullptr;        // cleared when the opener goes
    QPointer<QWidget> lastFocus_;   // the control of the window that had the focus last
};

// The hidden holder of a loaded window's parked controls (nullptr when it
// parks none).
QWidget* Aparcadero(const Form& form);

// Defines the program-wide accessor of a window class:
//   class FrmSeries : public ui::Form {...};  GARVENDO_FORM(FrmSeries, frmSeries)
#define GARVENDO_FORM(Class, accessor) Class& accessor();
// The accessor is entered in the window registry (platform/ui/Registro.h).
#define GARVENDO_FORM_IMPL(Class, accessor) \
    Class& accessor() { static Class* instance = new Class(); return *instance; } \
    namespace { \
    const ::ui::RegistraVentana garvendoRegistro_##accessor( \
        #accessor, +[]() -> ::ui::Form& { return accessor(); }); \
    }

}  // namespace ui
