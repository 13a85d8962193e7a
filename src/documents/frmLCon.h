#pragma once
// "Concepto Largo": edits a concept too long for its one-line box and writes
// it back into the box it came from.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/ui/Form.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

class FrmLCon : public ui::Form {
public:
    FrmLCon();
    // 1: the document window's concept box; 2: the labour-line window's name box.
    int iMision = 1;
    // Opens the editor modally on `texto`, caret at the end. True when the
    // text was accepted (and written back for mission 1); the accepted text
    // is then in Texto_Aceptado.
    bool Entrar(const QString& texto, int mision);
    QString Texto_Aceptado;
    void Acepta_Concepto();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    void Resize();

private:
    bool aceptado_ = false;
    QPointer<QPlainTextEdit> Text1;
    QPointer<QPushButton> cmdOk;
};

GARVENDO_FORM(FrmLCon, frmLCon)

// Watches a one-line box whose text may outgrow it (more than `limite`
// characters) and opens the long-text editor for it through `abre`. A text
// the program writes there opens it at once. A text the clerk types stays in
// the box, every key landing there however fast they come, and the editor
// opens with all of it when the clerk leaves the box (Enter, Tab, a click
// elsewhere): the window calls Al_Salir where it handles the box's losing the
// focus. `puede` says whether the window may open it now (loaded, not
// closing, not filling itself).
class LConVigia : public QObject {
public:
    LConVigia(QComboBox* box, int limite, std::function<bool()> puede, std::function<void(const QString&)> abre);
    // True when the box holds a long text typed and not yet seen in the
    // editor: the editor then opens as soon as the focus has moved, with the
    // focus back in the box (accepting moves it on), and the window leaves
    // its own handling of the leaving to that moment.
    bool Al_Salir(Qt::FocusReason reason);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cambia(const QString& texto);
    QPointer<QComboBox> box_;
    int limite_;
    std::function<bool()> puede_;
    std::function<void(const QString&)> abre_;
    bool tecla_ = false;       // a key of the clerk's is being taken by the box
    bool pendiente_ = false;   // a long typed text the editor has not shown yet
};
