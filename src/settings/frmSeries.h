#pragma once
// Document series: the editor of table Series ("Series de facturación") and
// the services that tell the default series and whether a series is printed
// after the document number.

#include "platform/ui/Form.h"

#include <QString>
#include <QVector>

class QCheckBox;
class QLineEdit;
class QComboBox;
class QListWidget;

class FrmSeries : public ui::Form {
public:
    FrmSeries();

    // Loads the list from the table, empties the edit fields, centres the
    // window in the main window and shows it (not modal).
    void Entrar();

    // The Serie of the first row marked Defecto = 1; "" when there is none,
    // when it is Null or when the table cannot be read.
    QString Serie_Defecto();

    // True when the first row of that series has Imprimir = 1; False for any
    // other value, Null or no row; True when the table cannot be read.
    bool Imprime_Serie(const QString& Serie);

    // Working list, in the order shown and written back (1-based, element 0
    // unused, as the window's arrays).
    struct Entrada {
        QString Nombre;
        short Defecto = 0;
        short Imprimir = 0;
    };
    const QVector<Entrada>& Lista() const { return lista_; }
    int Num_Series() const { return static_cast<int>(lista_.size()) - 1; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Carga_Lista();
    void Muestra_Lista();
    void Vacia_Campos();
    void Guarda_Entrada();
    void Selecciona(int row);
    void Graba();

    QVector<Entrada> lista_{Entrada()};
    int editando_ = -1;   // index (1-based) of the entry being edited, -1 for a new one
    bool rellenando_ = false;

    QLineEdit* txtSerie = nullptr;
    QCheckBox* chDefecto = nullptr;
    QCheckBox* chImprimir = nullptr;
    QListWidget* lstSeries = nullptr;
};

GARVENDO_FORM(FrmSeries, frmSeries)

// Fills a list with the names of the `Series` table in order (a Null name
// gives no item) and returns the index of the last series marked as the
// default, -1 when none. The list is cleared first.
int Rellena_Combo_Series(QComboBox* combo);
