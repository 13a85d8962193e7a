#pragma once
// The daily cash closing ("Cierre"): the day's collections, the day's
// movements of cash and banks and the balance of every account at the
// closing, as three tables with their totals, and their printout.
//
// The account balance engine lives here too: the balance of an account at
// the opening of a day (from the latest stored checkpoint in table Saldo of
// the yearly files, plus what moved since), the net movement of a day or of
// a period (the documents that count their own cash on their own day, as
// money/CashDay.h says, collections and payments in Cobros, extraordinary
// movements) and the day's commissions of
// the payment methods. These touch no control: the current balances and the
// movement window call them without the closing being open.

#include "platform/ui/Form.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db { class Database; }
namespace ui { class Grid; }

class FrmCierre2 : public ui::Form {
public:
    FrmCierre2();

    // ---- balance engine (dates as "yyyymmdd"; account names compared
    // exactly, letter case counting) ----

    // Balance of the account at the opening of the day: the latest
    // checkpoint at or before it, going back year by year while the yearly
    // files run unbroken (from 0 at 1 January of the first of them), plus the
    // money moved since. A day without its own checkpoint gets one, unless
    // a yearly file could not be read (busy past the wait, damaged, kept
    // out at the start): the balance then lacks what that file holds and is
    // not kept. The balance carries the commissions that the closings
    // deduct, so a day opens with the balance the day before closed with.
    double Saldo_Inicial(const QString& Fecha, const QString& Banco);
    // The same for several accounts at once: what moved since their
    // checkpoints is summed once for all of them, the yearly files read
    // side by side on a few threads.
    // `noDisponibles`, when given, gets the years whose files the balances
    // needed and the start-up check kept out of use (found damaged and not
    // restored): balances that lack them are no balances to show.
    QList<double> Saldos_Iniciales(const QString& Fecha, const QStringList& Bancos, QList<int>* noDisponibles = nullptr);
    // Tells the user that the yearly files of `years` are out of use (found
    // damaged at start and not restored); `consecuencia` says what the window
    // leaves out for that.
    static void Avisa_Ficheros_No_Disponibles(const QList<int>& years, const QString& consecuencia);
    // Net money into the account from FIni (included) to FFin (excluded),
    // the payment methods' commissions taken off.
    double Suma_Movimientos(const QString& FIni, const QString& FFin, const QString& Banco);
    // For each account, the day's net money (as Suma_Movimientos_Dia) and
    // the day's commissions (as Suma_Comisiones), summed once for all.
    void Sumas_Dia(const QString& FDia, const QStringList& Bancos, QList<double>& movido, QList<double>& comisiones,
                   QList<int>* noDisponibles = nullptr);
    // Net money into the account on one day; 0 when its yearly file is missing.
    double Suma_Movimientos_Dia(const QString& FDia, const QString& Banco);
    // The day's commissions of the payment methods that pay into the account,
    // on the invoices paid at once with them.
    double Suma_Comisiones(const QDate& Dia, const QString& Banco);
    // Forgets the checkpoints from the day on ("yyyymmdd" or "dd/mm/yyyy";
    // every yearly file from the day's year): something dated then was
    // stored, changed or deleted, so the balances from that day are computed
    // again, whether the day is past, today or ahead. Today's own checkpoints
    // stay (those of later days go); a text that is no date does nothing.
    // A file whose checkpoints cannot be deleted is reported with a message
    // (the closings from that day would show wrong balances); false then.
    // `excepto` names a year whose file the caller has already seen to.
    bool Depura_Cierres(const QString& Fecha, int excepto = -1);
    // The same in one yearly file only, inside the write transaction the
    // caller holds on `base` (the file itself, or the yearly file joined to
    // it as `alias`), so that the checkpoints go together with the change
    // that makes them wrong. False, with the error recorded, when the DELETE
    // fails; no message.
    bool Depura_Cierres(db::Database& base, const QString& Fecha, const QString& alias = QString());
    // The earliest day ("yyyymmdd") a stored document weighs on the
    // balances: its own date and those of its collections or payments; ""
    // when it is not stored, or is of a kind that never reaches an account.
    QString Primera_Fecha_Documento(const QString& Nombre_Form, long Numero, const QString& Serie, int Ano);
    // The same read through `base`, the document's yearly file open (inside
    // the caller's transaction, what it wrote there counts).
    QString Primera_Fecha_Documento(db::Database& base, const QString& Nombre_Form, long Numero, const QString& Serie);
    // A document was saved or deleted: the checkpoints from the earliest of
    // the days given on are forgotten (but in the file of year `excepto`,
    // which went with the save).
    bool Depura_Documento(const QString& antes, const QString& despues, int excepto = -1);
    // The same in the document's yearly file, inside the caller's
    // transaction on `base` (see Depura_Cierres above).
    bool Depura_Documento(db::Database& base, const QString& antes, const QString& despues);

    // ---- the window ----

    // Opens the closing of today (or puts today back and recomputes).
    void Entrar();

    // Recomputes the closing shown (the day in txtFecha; a text that is no
    // date is refused with a message and changes nothing); nothing when the
    // window is not open.
    void Cierre();

    QLineEdit* txtFecha = nullptr;
    ui::Grid* Grid1 = nullptr;
    ui::Grid* Grid2 = nullptr;
    ui::Grid* Grid3 = nullptr;
    QLabel* lblTotFact = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* command2 = nullptr;

    // Lays the three tables out, each reduced to its header row.
    void Prepara_Grids();
    // Prints the closing shown in three sections.
    void Imprime_Cierre();

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // The date typed in the box accepted (Enter, leaving the box): the
    // closing of that day; a text that is no date is refused and the box
    // shows the day shown again.
    void Acepta_Fecha();
    QString diaMostrado_;   // "yyyymmdd" of the figures shown
    bool aceptandoFecha_ = false;
    void Imprime_Seccion(int& pagina, const QString& titulo, const QString& encabezado, ui::Grid& grid,
                         QLabel& total);
};

GARVENDO_FORM(FrmCierre2, frmCierre2)
