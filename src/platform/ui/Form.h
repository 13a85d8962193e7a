#pragma once
// The window base. Every window of the program is a class with one
// program-wide instance reached by its name (frmSeries(), MDIPrinc() ...).
// Public members are its inputs, public methods its services. Its widgets
// are built on first show or on first touch of a control and destroyed on
// close; the instance itself, with its public variables, lives on.

#include <QString>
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

    // The window's top widget; builds the window (load handler) when needed.
    QWidget* Widget();
    bool IsLoaded() const { return !widget_.isNull(); }

    // Finds a control by its name (objectName), building the window first.
    // Returns nullptr when there is none.
    template <class T = QWidget>
    T* Ctl(const QString& controlName) {
        QWidget* w = Widget();
        if (w->objectName() == controlName) return qobject_cast<T*>(w);
        return w->findChild<T*>(controlName);
    }

    // Shows the window: an MDI child of the main window, or a top-level
    // window when it is not an MDI child. Runs the activate handler.
    void Show();
    // Shows the window modally and returns when it is hidden or closed.
    // Headless, the call is answered by the dialog script (ui::Dialogs).
    void ShowModal();
    bool IsModal() const { return modal_; }
    void Hide();
    bool IsVisible() const;
    // Closes the window: asks QueryUnload, runs Unload, destroys the widgets.
    // Returns false when the window refused to close.
    bool Close();

    QString Caption() const;
    void SetCaption(const QString& caption);

    // Centres the window in the main window's client area.
    void CentreInMain();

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

    void SetSize(int widthTwips, int heightTwips);

private:
    friend class FormEventFilter;
    void Load_();
    void DestroyWidgets();

    QString name_;
    bool mdiChild_;
    bool modal_ = false;
    bool loading_ = false;
    QString caption_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> frame_;   // MDI sub-window or dialog holding widget_
};

// Defines the program-wide accessor of a window class:
//   class FrmSeries : public ui::Form {...};  GARVENDO_FORM(FrmSeries, frmSeries)
#define GARVENDO_FORM(Class, accessor) Class& accessor();
#define GARVENDO_FORM_IMPL(Class, accessor) \
    Class& accessor() { static Class* instance = new Class(); return *instance; }

}  // namespace ui
