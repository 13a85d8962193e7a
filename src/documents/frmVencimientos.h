#pragma once
// Due dates and collections or payments of the open document
// ("Cobros y Vencimientos", "Pagos y Vencimientos" on purchases). Works on
// the payment schedule held in Basico: reads it when it opens and replaces
// it only when the user accepts. The editor stores it when it saves.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
namespace db { class Database; }
namespace ui { class Grid; }

class FrmVencimientos : public ui::Form {
public:
    FrmVencimientos();

    // Opens the window modally for the open document; `NCobrosEntrada` is
    // "Cobros" for a sales document and "Pagos" for a purchase document.
    // The document total is read from the editor's total box.
    void Entrar(const QString& NCobrosEntrada);
    // The same with the document total given (the editor's box text).
    void Entrar(const QString& NCobrosEntrada, const QString& totalDocumento);

    // Schema step: the series of due dates and collections in every yearly
    // database up to ten years ahead; rows that had none get the default
    // series (''). Runs without building the window; any number of times.
    void Actualiza_Serie();
    // The same on one yearly file.
    static void Serie_Ano(db::Database& base);

    // The window's actions, as its buttons and grid clicks run them.
    void Introduce_Vencimiento();
    void Introduce_Cobro();
    void Click_Grid1();
    void Click_Grid2();
    void Aceptar();
    void Cancelar();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Inicializa_Grid_Vencimientos();
    void Inicializa_Grid_Cobros();
    void Muestra_Vencimientos();
    void Rellena_Bancos();
    void Calcula_Pendiente();
    void Importe_Siguiente();
    // Validation and place of an entry (shared by both grids). Returns false
    // when the entry is refused or the replace question is answered No.
    bool Introduce(ui::Grid* grid, QLineEdit* fecha, QLineEdit* importe, long& marcada, bool cobro);
    void Click_Grid(ui::Grid* grid, long& marcada, bool cobro);

    QString Palabra;
    long Fila_Vencimiento_Modificada = -1;
    long Fila_Cobro_Modificada = -1;

    QPointer<QGroupBox> Frame1, Frame2;
    QPointer<QLineEdit> txtFVenc, txtImpVenc, txtFCobro, txtImpCobro;
    QPointer<QPushButton> Picture6, Picture3, Picture2, Picture1, cmdOk, Command7;
    QPointer<QComboBox> cmbBanco;
    QPointer<ui::Grid> Grid1, Grid2;
    QPointer<QLabel> lblTotVenc, lblTotDoc, lblPendiente, Label10, lblPendienteAct;
};

GARVENDO_FORM(FrmVencimientos, frmVencimientos)
