#pragma once
// The revision record ("Revisión", modal): a revision carried out on a fleet
// vehicle, its date, kilometres and plan, and for each operation of the plan
// whether it was done, shown twelve rows at a time. A new revision also
// becomes the vehicle's kilometres; every save recomputes its next revision.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;

class FrmRevision : public ui::Form {
public:
    FrmRevision();

    // ID_Entrada -1 for a new revision of the plate, else a stored revision.
    void Entrar(long ID_Entrada, const QString& Matricula_Entrada, long KMS_Mes_Entrada, long Kms,
                const QString& Revision);

    long ID_Revision_Actual = -1;
    QString Matricula_Actual;
    long Kms_Mes_Actual = 0;
    QList<QString> Operaciones;   // the check list, from index 0
    QList<int> Valores;           // 1 done, 0 not
    long Primera_Operacion = 0;   // index of the operation in the first row

    void Muestra_Filas();
    // The scroll bar moved to `valor`.
    void Pagina(int valor);
    bool Valida_Fecha();
    // Stores the revision (header and check list together), then the
    // vehicle's kilometres for a new one, then its next revision; closes.
    bool Graba_Revision();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Carga_Operaciones();
    void Carga_Revision();

    bool Atiende_Casillas = false;
    QLabel* lblVehiculo = nullptr;
    QLineEdit* txtFecha = nullptr;
    QLineEdit* txtKms = nullptr;
    QLabel* txtRevision = nullptr;
    QLineEdit* txtOperacion[12] = {};
    QCheckBox* chRevisado[12] = {};
    QScrollBar* VScroll1 = nullptr;
};

GARVENDO_FORM(FrmRevision, frmRevision)
