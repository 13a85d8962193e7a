#pragma once
// The one editor of the small name tables of Ventas.mdb (brands, storage
// locations, client types, vehicle makes, repair states, banks, the lists of
// the used-vehicle record ...): the names in alphabetical order, a box to
// add one and a button to delete the selected one. The opener names the
// table in Nom_Field and sets the title.

#include "platform/ui/Form.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLineEdit;
namespace db { class Database; }

// Adds the row inside one write transaction on `base` unless an equal one
// (the engine compares text without regard to case) is there. `tabla` and
// `columnas` are the program's own names. 1 added, 0 already there, -1
// failed (error recorded).
int Anade_Si_Falta(db::Database& base, const QString& tabla, const QStringList& columnas, const QVariantList& valores);
class QListWidget;

class FrmCor : public ui::Form {
public:
    FrmCor();

    // The table edited: a table of Ventas.mdb with a text column Nombre.
    // Kept after the window closes.
    QString Nom_Field;

    // Sets the table and the title and shows the window (a child window of
    // the main window); an open window changes to that table at once.
    void Entrar(const QString& tabla, const QString& titulo);

    // Adds `Valor` to table `Campo` unless a name equal to it (whatever its
    // case) is there; shows nothing. A table that does not exist changes nothing.
    void AnadeNombre(const QString& Campo, const QString& Valor);
    // The same on the caller's open database (Ventas.mdb, or a database with
    // it joined), inside the caller's transaction when one runs; false with
    // the error recorded when the table could not be read or written.
    bool AnadeNombre(db::Database& ventas, const QString& Campo, const QString& Valor);

    // The table whose names the list shows.
    QString Tabla_Mostrada() const { return mostrada_; }

    void Anade_Elemento();   // Command1, Enter in Text1
    void Elimina_Elemento(); // butEliminar

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Lista();

    QString mostrada_;
    QListWidget* List = nullptr;
    QLineEdit* Text1 = nullptr;
};

GARVENDO_FORM(FrmCor, frmCor)
