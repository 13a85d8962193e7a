#pragma once
// "Impresión de documentos en Serie": prints a number range of one document
// kind and year as one print job, each document with its copies and a page
// break between documents, by showing each number in the document editor
// and asking the editor to print it. Only the numbers stored in the
// editor's series and that year are printed.

#include "platform/ui/Form.h"

#include <QList>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class FrmIFacSer : public ui::Form {
public:
    FrmIFacSer();

    // True while a run prints: the editor keeps the print job open between
    // documents and opens no breakdown sheet.
    bool boImprimiendo = false;

    // Command1: checks the range, then prints it.
    void Imprime_Serie();

    // The kind code of a list text ("Facturas de venta" -> "Fact"); "" for others.
    static QString Tipo_Documento(const QString& texto);
    // The numbers of [desde, hasta] stored in Gral<tipo> of that yearly file
    // in that series, ascending: one indexed query.
    static QList<long> Numeros_Existentes(const QString& tipo, int ano, const QString& serie, long desde, long hasta,
                                          bool& baseExiste);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool QueryUnload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Documentos();
    // Prints the document the editor shows, one document of the job.
    static void Imprime_Documento_Editor();

    QPointer<QComboBox> cmbDoc;
    QPointer<QLineEdit> Text1, Text2, Text3;
    QPointer<QPushButton> Command1, Command2;
};

GARVENDO_FORM(FrmIFacSer, frmIFacSer)
