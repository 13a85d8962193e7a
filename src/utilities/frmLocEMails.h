#pragma once
// The history of the e-mails sent ("Historial de e-mails enviados"): the
// messages the sender marked as sent within a period, newest first, with the
// client's or supplier's name of each recipient, after those that have not
// gone yet with their tries and the reason of the last one; one is shown read-only in
// the composer; the list prints and exports as every grid list does.

#include "common/Localizador.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

class QLineEdit;
class QWidget;
namespace ui { class Grid; }

class FrmLocEMails : public Localizador {
public:
    FrmLocEMails();

    // Sizes the window, sets the period to the last month and lists it.
    void Entrar();
    // The search of the period in the date boxes (after their check).
    bool Valida_Fechas();
    void Localiza_EMails();
    void Localizar() override { Localiza_EMails(); }
    // Shows the message of the current row in the composer, without its
    // send button.
    void Consulta_EMail();
    // Sends again the message of the current row when it has not gone (a
    // message held after a refusal for good included), and lists again with
    // that row current; the list then follows the message as the sender
    // takes it, until it has gone or is held.
    void Reenvia_EMail();

    ui::Grid* Grid() { Widget(); return grid_; }

protected:
    void Build(QWidget* top) override;
    void Unload() override {
        grid_ = nullptr;
        vigilado_ = -1;
    }
    // Enter searches the period once its dates are checked; Esc closes.
    void Enter_Suelta() override;

private:
    void Prepara_Grid();
    // The bar, its close button and the grid to the window's inner size
    // (twips).
    void Coloca(int ancho, int alto);
    void Consulta_Si_Fila();
    // The row of the message with that ID current; false when it is not listed.
    bool Situa_EMail(qint64 id);
    // One look at the message sent again: its state changed, the list is
    // made again with it current; gone or held, the watch ends.
    void Vigila_EMail();

    QPointer<QLineEdit> txtFechaIni, txtFechaFin;
    QPointer<QWidget> Picture1;
    QPointer<QTimer> vigia_;
    qint64 vigilado_ = -1;   // the message sent again being followed; -1 none
    QString estadoVigilado_;   // its state as last listed
    QDeadlineTimer hastaVigilado_;
};

GARVENDO_FORM(FrmLocEMails, frmLocEMails)
