#pragma once
// A data folder set up as a start finds it: the master database at the
// current schema, the country chosen; technicians added per test. Closes
// whatever the start opened.
#include "support/TestEnv.h"

#include <QVariant>

class Arranque : public TestEnv {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds a technician row (Null where the QVariant is null).
    void Tecnico(const QVariant& nombre, const QVariant& password, const QVariant& perfil);
    // A statement on Ventas.mdb that must succeed.
    void Ejecuta(const QString& sql, const QVariantList& params = {});
    QVariant Valor(const QString& sql, const QVariantList& params = {});
    // Types the password for the entry at `fila` of the list and clicks OK.
    static void Entra(int fila, const QString& password);
    static QStringList Mensajes();
    // The main window shown and active, as the clerk finds it after the login.
    static void MuestraPrincipal();
    // Closes every window of the program but the main one.
    static void CierraVentanas();
};
