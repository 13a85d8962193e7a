#pragma once
// "Calendario": the one date picker of the program. It shows a month as a
// grid of day cells (Monday first), lets the user move between months and
// years, and hands back the chosen date as "dd/mm/yyyy" text. It reads and
// writes no file, database or setting.

#include "platform/ui/Form.h"
#include <QString>

class QLabel;
class QPushButton;

class FrmCalendar : public ui::Form {
public:
    FrmCalendar();

    // Opens the picker on `Fecha_Entrada` (a day/month/year date; today when
    // it is not one) and returns the shown date as "dd/mm/yyyy" when the
    // window closes, whatever way it was closed. A day past the end of the
    // shown month comes back as the month's last day.
    QString Devuelve_Fecha(const QString& Fecha_Entrada);
    // Opens the picker on the text of `Objeto` (a text box or an editable
    // list) and writes the chosen date into it; closing without choosing
    // leaves it unchanged.
    void Fija_Fecha(QWidget* Objeto);
    // Opens the picker on the given date, without centring it.
    void Entra(unsigned char Dia_Entrada, unsigned char Mes_Entrada, short Ano_Entrada);

    // The shown date (day may pass the end of the month after a move).
    unsigned char Dia() const { return dia_; }
    unsigned char Mes() const { return mes_; }
    short Ano() const { return ano_; }
    bool NoElegida() const { return noElegida_; }

    // What the clicks do, for the window and for scripted use.
    void Pulsa_Dia(int celda);       // day cell 1..42
    void Pulsa_Mes(int mes);         // month cell 1..12
    void Pulsa_Flecha(int indice);   // 0 previous year, 1 next year
    void Pulsa_Hoy();
    void Pulsa_OK();

    // The shown date as "dd/mm/yyyy", a day past the month's end as its last day.
    QString Fecha_Mostrada() const;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Abre(const QString& fecha, bool centrar);
    void Construye_Calendario();
    void Rellena_Mes();
    void Refresca_Calendario();

    unsigned char dia_ = 1;
    unsigned char mes_ = 1;
    short ano_ = 2000;
    bool noElegida_ = true;

    QWidget* Calendario = nullptr;
    QWidget* pctMes = nullptr;
    QWidget* pctCalendar = nullptr;
    QLabel* lblAno = nullptr;
    QLabel* pctFlecha[2] = {};
    QLabel* lblMes[13] = {};
    QLabel* lblNombre[8] = {};
    QLabel* lblDia[43] = {};
    QPushButton* cmdHoy = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command7 = nullptr;
};

GARVENDO_FORM(FrmCalendar, frmCalendar)
