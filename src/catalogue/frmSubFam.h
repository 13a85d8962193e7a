#pragma once
// Families and subfamilies of articles ("Familias y subfamilias"): the
// names the article card offers for Arts.Familia and Arts.Subfamilia, kept
// in the tables Familia and SubFamilias of Ventas.mdb.
//
// The editor works on a copy private to the window (the family list and
// the subfamily pairs held in memory); Aceptar (F6) stores it in one
// transaction, Salir discards it. Names another workstation or the article
// card added while the editor was open are kept by the save.

#include "platform/ui/Form.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmSubFam : public ui::Form {
public:
    FrmSubFam();

    // Opens the editor afresh: an open editor is first closed as by Salir;
    // the copy is read from the stored tables; nothing is selected.
    void Entrar();

    // Schema step: the subfamily table and the article's subfamily column.
    // Runs without building the window; any number of times.
    void Actualiza_Subfamilias();

    // True while the window accepts clicks on its lists and its delete button.
    bool boListo = false;

    // The window's routines (also reached by its buttons and keys).
    void Anade_Familia();
    void Anade_Subfamilia();
    void Borra_Familia();
    // The question on the subfamily in that row of the subfamily list.
    void Borra_Subfamilia(int fila);
    // Stores the copy (profile position 5) and closes; false when nothing
    // was stored (the window stays open as it was).
    bool Graba_Familias();

    // The working copy, as it stands (for the windows that look at it and tests).
    const QStringList& Familias() const { return familias_; }
    QStringList Subfamilias_De(const QString& familia) const;

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    using Par = QPair<QString, QString>;   // (family, subfamily)

    bool Copia_Subfamilias();
    void Rellena_Familias();
    void Muestra_Subfamilias();
    void Muestra_Lista_Familias(int seleccion);
    QString Familia_Seleccionada() const;

    QStringList familias_;
    QVector<Par> subfamilias_;
    // What the tables held when the editor opened: names found in the tables
    // at the save that were not there then were added meanwhile elsewhere.
    QStringList familiasLeidas_;
    QVector<Par> subfamiliasLeidas_;
    bool refrescando_ = false;
    bool preguntada_ = false;

    QLineEdit* txtFamilia = nullptr;
    QListWidget* lstFamilia = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtSubFamilia = nullptr;
    QListWidget* lstSubFamilia = nullptr;
    QPushButton* Picture1 = nullptr;
};

GARVENDO_FORM(FrmSubFam, frmSubFam)
