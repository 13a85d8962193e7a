#pragma once
// The country the program is set up for, chosen once at the first run and
// kept in ConfIni.ini (data folder): line 1 "0", line 2 the country. Only
// "México" changes behaviour anywhere; every other answer works as Spain.

#include "platform/ui/Form.h"

#include <QString>

class FrmPais : public ui::Form {
public:
    FrmPais();

    // The country (line 2 of ConfIni.ini, verbatim). When ConfIni.ini is
    // missing it first shows the country window modally and writes the file
    // with what was accepted there (empty when the window was closed).
    QString Devuelve_Pais();

    // The stored country without ever showing the window: line 2 of
    // ConfIni.ini ("" when the file is missing or empty, line 1 when it is
    // the only line).
    QString Pais_Guardado();

    // The country accepted in the window; kept after the window closes.
    QString Pais_Elegido;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;

private:
    // OK button: stores the choice, writes money.jpg (and, for "México",
    // resets the tax tables and drops the two page backgrounds), closes.
    void Aplica_Pais();
};

GARVENDO_FORM(FrmPais, frmPais)
