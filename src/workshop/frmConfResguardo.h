#pragma once
// The lines of the drop-off receipt of a repair order ("Configuración de
// resguardos"). So far the schema step and the row list it writes; the
// editor and the printing come with the repair-order windows.

#include "platform/ui/Form.h"

#include <QString>
#include <QVector>

class FrmConfResguardo : public ui::Form {
public:
    FrmConfResguardo();

    // Schema step: creates Conf_Resguardos and, only when the table was
    // created now, stores its 26 default lines. An existing table keeps its
    // rows. Runs without building the window; any number of times.
    void Actualiza_Resguardos();

protected:
    void Build(QWidget* top) override;

private:
    void Anade_Dato(const QString& datos, const QString& resenas, const QString& resguardos);
    // Rewrites the table from the row list, as one transaction; false (and
    // the table as it was) when that failed.
    bool Graba_Datos();

    // The row list, 1-based (element 0 unused).
    int Num_Datos = 0;
    QVector<QString> Datos{QString()};
    QVector<QString> Resenas{QString()};
    QVector<QString> Resguardos{QString()};
};

GARVENDO_FORM(FrmConfResguardo, frmConfResguardo)
