#pragma once
// "Concepto Largo": edits a concept too long for its one-line box and writes
// it back into the box it came from.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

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
