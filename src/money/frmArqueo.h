#pragma once
// Current balances ("Saldos actuales"): the balance of the cash box and of
// every bank account as of now, one row per account, and its printout.

#include "platform/ui/Form.h"

#include <QList>
#include <QStringList>

class QPushButton;
namespace ui { class Grid; }

class FrmArqueo : public ui::Form {
public:
    FrmArqueo();

    // Lays out and fills the list anew and shows the window.
    void Entrar();
    // Today's opening balance of the account plus today's net movement, less
    // today's commissions of its payment methods.
    double Devuelve_Saldo_Actual(const QString& Banco);
    // The same for several accounts, summed once for all of them.
    // `noDisponibles`, when given, gets the years whose files the balances
    // needed and the start-up check kept out of use: balances that lack
    // them are no balances to show.
    QList<double> Saldos_Actuales(const QStringList& Bancos, QList<int>* noDisponibles = nullptr);
    void Imprime_Saldos();

    ui::Grid* Grid = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Formatea_Grid();
    void Rellena_Saldos();
};

GARVENDO_FORM(FrmArqueo, frmArqueo)
