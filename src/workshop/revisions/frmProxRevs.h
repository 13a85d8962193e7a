#pragma once
// The next revisions of one vehicle ("Próximas revisiones", modal): each
// operation of its plan with its last and next revision, or its simple
// revision, and its ITV, sorted by kilometres and coloured by urgency. The
// window-free computations live in ProxRevs.h.

#include "platform/ui/Form.h"

#include <QString>

class QLabel;
namespace ui { class Grid; }

class FrmProxRevs : public ui::Form {
public:
    FrmProxRevs();

    // Fills the list for the vehicle and shows it modally.
    void Entrar(const QString& Mat_Entrada, long Kms_Actuales, long KMS_Mes, const QString& TRevision_Entrada);

    QString Matricula_Actual;
    long Kms_Actual = 0;
    long Kms_Mes_Actual = 0;
    QString Plantilla_Actual;

    void Rellena_Revisiones();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Cabecera_Grid();

    ui::Grid* Grid = nullptr;
    QLabel* lblMatricula = nullptr;
};

GARVENDO_FORM(FrmProxRevs, frmProxRevs)
