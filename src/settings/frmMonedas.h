#pragma once
// Currency settings: the window that edits money.jpg, the loader of the
// currency state and the amount formatters every window uses.
//
// FrmMonedasBase holds what the currency window and its first-run twin
// (frmMonedas2.h) share: the controls, the fill, the file writer, the keys
// and the two formatters.

#include "platform/ui/Form.h"
#include "common/MonedaActiva.h"

#include <QString>

class FrmMonedasBase : public ui::Form {
public:
    // The amount with the article-line decimals of currency Tipo_Moneda
    // ("1" is currency 1, anything else currency 2), "." as decimal
    // separator, no thousands separator. money.jpg is read at every call.
    // On failure (file missing or short) the error is recorded in db::Err
    // and a null text is returned; callers that must keep a control's
    // previous text test isNull().
    QString Formato_Moneda_Articulo(const QString& Tipo_Moneda, double Cantidad);
    // Same, with the decimals of document totals.
    QString Formato_Moneda_Final(const QString& Tipo_Moneda, double Cantidad);
    // The amount of currency 1 as paper shows it to a person: the decimals of
    // document totals (2 when the settings cannot be read), thousands points
    // and a decimal comma ("-1.234,57"); no symbol.
    QString Importe_Escrito(double Cantidad);

    // Fills the name, symbol and decimals boxes from money.jpg (whole
    // lines). A missing file or missing lines leave the boxes empty.
    void Muestra_Monedas();
    // Writes money.jpg from the boxes, exactly as typed. False (nothing
    // replaced) when the file cannot be written.
    bool Graba_Monedas();
    // Accept: checks the decimals, writes the file and closes the window.
    virtual void Acepta_Monedas() = 0;
    // Cancel: closes the window without writing.
    void Cancela();
    // Checks the two decimals boxes, txtDecMon2 first: a box whose text is
    // not a whole number from 0 to kDecimalesMaximos gets a message that
    // starts "Introduzca un valor válido" and the focus back, and the result
    // is false. Accept runs it before anything is written.
    bool Comprueba_Decimales();
    // The most decimals the amount formatters write.
    static constexpr int kDecimalesMaximos = 30;

protected:
    struct Controles {
        QString nombre;          // the name box in use
        QString simbolo;         // the symbol box in use
        QString nombreLibre;     // the frame's other two boxes, unused
        QString simboloLibre;
        QString textoTotales;    // label of txtDecFin2
        bool enterAcepta;        // Enter accepts as F6 does
    };
    FrmMonedasBase(const QString& formName, bool mdiChild, const Controles& controles);

    // Checks (and, when needed, brings up to date) money.jpg before a
    // formatter reads it; false with the error recorded in db::Err.
    virtual bool Revisa_Fichero() { return true; }

    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

    const Controles& Nombres() const { return controles_; }

private:
    QString Formatea(const QString& Tipo_Moneda, double Cantidad, bool totales);
    Controles controles_;
};

// The currency window (menu "&Monedas"), and the currency services.
class FrmMonedas : public FrmMonedasBase {
public:
    FrmMonedas();

    // Loads Basico's currency state from money.jpg: names, active currency,
    // conversion factor, symbols. A missing file changes nothing; an item
    // that cannot be read leaves its variable as it was. Never fails.
    void Establece_Valores();
    // Lets the event loop handle the pending window events.
    void Actualiza();
    // Writes the file, reloads the currency state and closes the window.
    // When the file cannot be written it says so and stays open.
    void Acepta_Monedas() override;
};

GARVENDO_FORM(FrmMonedas, frmMonedas)
