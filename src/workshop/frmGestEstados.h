#pragma once
// Repair-order states and their notification settings ("Gestión de
// Estados"). So far its schema step and the reads of a state's e-mail
// settings.

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>

class FrmGestEstados : public ui::Form {
public:
    FrmGestEstados();

    // Schema step: the e-mail and SMS settings of each state.
    // Runs without building the window; any number of times.
    void Amplia_Estados();

    // The e-mail settings of the state of that name (no window is built):
    // entering it sends an e-mail; the e-mail is shown before it goes; its
    // subject and body templates. False or "" without such a state.
    bool Envia_EMail(const QString& Estado);
    bool Confirma_EMail(const QString& Estado);
    QString Asunto_EMail(const QString& Estado);
    QString Texto_EMail(const QString& Estado);

private:
    QVariant Lee_Estado(const QString& columna, const QString& Estado);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmGestEstados, frmGestEstados)
