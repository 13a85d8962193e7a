#pragma once
// The series chooser: asks for a series when more than one exists.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;

class FrmFijaSerie : public ui::Form {
public:
    FrmFijaSerie();

    // With more than one series in table Series, shows the chooser modally
    // (the default series selected) and returns the series accepted, or ""
    // when it is closed without accepting. With one series or none, returns
    // "" without showing anything.
    QString Devuelve_Serie();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena();
    void Acepta();

    QString serie_;
    QComboBox* cmbSerie = nullptr;
};

GARVENDO_FORM(FrmFijaSerie, frmFijaSerie)
