#pragma once
// "Programación SQL": runs one statement that the user types on a database
// file named by the user, through the data layer's translator, after asking;
// and the start-up script Auto.sql left in the data folder (pairs of lines:
// database file, statement), run once by the workstation that claims it.

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;

class FrmSQL : public ui::Form {
public:
    FrmSQL();

    // Opener of the menu item: the console, empty, modal.
    void Entrar();
    // The run command ("&Ejecutar", F6): asks, then runs the statement.
    void Ejecutar();
    // Runs the statement on the database in one transaction: a statement
    // that fails changes nothing. Shows the outcome (success only for a
    // statement that completed, else the data layer's text). A leading "\"
    // of the name is dropped from the caller's copy too. True when it ran.
    bool Ejecuta_Sentencia(const QString& sentencia, QString& nombre);

    // The start-up script: claims Auto.sql (renamed to a name of this
    // workstation's own; only the workstation whose rename succeeds goes
    // on), runs its pairs with each database's statements in one
    // transaction, shows every pair with its outcome in one message and
    // deletes the claimed file. Nothing happens without Auto.sql.
    void Auto_Actualiza();

    // Outcome of each pair of the last script run, for the report.
    QStringList Resultado_Auto;

    QLineEdit* txtNombre = nullptr;
    QPlainTextEdit* txtSQL = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmSQL, frmSQL)
