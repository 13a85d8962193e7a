#pragma once
// "Copia Seguridad" and "Restaurar Copia": a year box and a month box; the
// accept hands the year to the folder picker in backup (1) or restore (2)
// mode and shows it. Nothing in the program opens them.

#include "platform/ui/Form.h"

class QLineEdit;

class FrmCopiaBase : public ui::Form {
public:
    FrmCopiaBase(const QString& name, const QString& caption, int modo);
    void Acepta();   // Command1

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;

private:
    QString caption_;
    int modo_;
    QLineEdit* Text1 = nullptr;   // month: nothing reads it
    QLineEdit* Text2 = nullptr;   // year
};

class FrmCopia : public FrmCopiaBase {
public:
    FrmCopia();
};

class FrmRestaura : public FrmCopiaBase {
public:
    FrmRestaura();
};

GARVENDO_FORM(FrmCopia, frmCopia)
GARVENDO_FORM(FrmRestaura, frmRestaura)
