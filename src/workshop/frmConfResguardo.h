#pragma once
// The lines of the drop-off receipt of a repair order ("Configuración de
// resguardos"): the rows of Conf_Resguardos (data item, caption, and which
// of the workshop, vehicle and client copies carry it), their editor, and
// the printing of one copy of the receipt of the order open in the
// document editor.

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>
#include <QVector>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;

class FrmConfResguardo : public ui::Form {
public:
    FrmConfResguardo();

    // Schema step: creates Conf_Resguardos and, only when the table was
    // created now, stores its 26 default lines. An existing table keeps its
    // rows. Runs without building the window; any number of times.
    void Actualiza_Resguardos();

    // Opens the editor on the stored rows, the first one shown.
    void Entrar();
    // The row list from the table, in table order; false (and an empty
    // list) when it cannot be read.
    bool Lee_Datos();
    // Lowest index whose data item equals the text exactly; -1 for none.
    int Busca_Dato(const QString& datos) const;
    // OK (the button, Enter, F6): the row shown, then the whole list, stored.
    void Acepta_Cambios();

    // Prints one copy (1 workshop, 2 vehicle, other client) of the receipt of
    // the repair order open in the document editor, in the band YIni..YFin
    // (centimetres from the top of the printable area), with its dashed cut
    // line at YFin. Neither starts nor ends a page. The copy reads the stored
    // rows into a list of its own (an open editor keeps its edits) and never
    // prints past its cut line.
    void Imprime_Resguardo(const QString& Renuncia, double YIni, double YFin, int iTipo);

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Anade_Dato(const QString& datos, const QString& resenas, const QString& resguardos);
    // Rewrites the table from the row list, as one transaction; false (and
    // the table as it was) when that failed.
    bool Graba_Datos();
    void Rellena_Lista();
    void Guarda_Dato_Actual();
    void Muestra_Dato_Actual();

    int Dato_Actual = -1;
    bool lecturaOk_ = false;
    QPointer<QListWidget> lstDatos;
    QPointer<QPlainTextEdit> txtResena;
    QPointer<QCheckBox> chTaller, chVehiculo, chCliente;

    // The row list, 1-based (element 0 unused).
    int Num_Datos = 0;
    QVector<QString> Datos{QString()};
    QVector<QString> Resenas{QString()};
    QVector<QString> Resguardos{QString()};
};

GARVENDO_FORM(FrmConfResguardo, frmConfResguardo)
