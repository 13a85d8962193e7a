#pragma once
// "Asistente para la configuración de impuestos": the main tax's name, the
// rates worked with out of the five usual Spanish rates, and the default
// rate. Accepting rewrites Tasas_Imp and the main tax's name of Nombres_Imp.
// From it the full tax editor opens, or the program that changes the rate
// of the stored articles (Quesmora) starts.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class FrmAsistImpu : public ui::Form {
public:
    FrmAsistImpu();

    // Makes sure the tax tables exist, fills the window from them and shows
    // it modally; returns when it has closed (and the tax editor, when the
    // user moved on to it, has closed too).
    void Entrar();

    // The five rates offered: element 2 to 6 of Check1.
    static constexpr int kPrimera = 2;
    static constexpr int kUltima = 6;
    static double Tasa_Casilla(int elemento);
    static QString Titulo_Casilla(int elemento);

    // OK and F6: validates, saves and closes; a failed save says so and the
    // window stays open.
    void Acepta_Asistente();
    // "Configurar otros tipos de tasas e impuestos": closes without saving;
    // the tax editor opens then.
    void Otros_Impuestos();
    // "Cambiar ivas ya establecidos ...": starts Quesmora and closes without
    // saving; a missing program is named and the window stays.
    void Cambia_Ivas();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Carga_Asistente();
    void Rellena_Tasa_Defecto();
    bool Valida_Asistente();
    bool Graba_Asistente();

    bool boListo = false;
    bool abreEditor_ = false;
    QCheckBox* Check1[kUltima + 1] = {};
    QLineEdit* txtImpuesto = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Label3 = nullptr;
};

GARVENDO_FORM(FrmAsistImpu, frmAsistImpu)
