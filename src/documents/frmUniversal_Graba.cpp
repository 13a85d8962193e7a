// Saving a document: everything goes into the yearly database of the
// document's date, with Ventas.mdb (party, stock, makes, counter) and
// Aparatos.mdb (the vehicle) joined to it, in ONE write transaction. The
// free number is found and the header row added inside it, so two
// workstations never store one number twice, and a program killed halfway
// leaves nothing half-written: the files roll back together.

#include "documents/frmUniversal.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Vencimientos.h"
#include "common/frmCor.h"
#include "data/BaseAno.h"
#include "data/Numeracion.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Geometria.h"
#include "money/frmCierre2.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"
#include "settings/frmMonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QVariant>

namespace {

const QString kGrabaVentas = QStringLiteral("docventas");
const QString kGrabaAparatos = QStringLiteral("docaparatos");

// "" is stored as no value.
QVariant GrabaTexto(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

QDate GrabaFecha(const QString& texto) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(texto.trimmed(), y, m, d)) return {};
    return QDate(y, m, d);
}

// The two money columns of an amount typed in the active currency.
void GrabaMonedas(double t, double& mon1, double& mon2) {
    const double f = Basico::Cambio_Monedas;
    if (Basico::Moneda_Activa != QLatin1String("2")) {
        mon1 = t;
        mon2 = f > 0 ? t / f : 0;
    } else {
        mon2 = t;
        mon1 = t * f;
    }
}

// The same for a line amount held as text: the active column keeps the
// cell's text, the other gets the converted amount in article decimals.
void GrabaMonedasLinea(const QString& celda, QVariant& mon1, QVariant& mon2) {
    // The currency state as money.jpg holds it now (another workstation may
    // have changed it since it was loaded); what the formatter below meets
    // is recorded by it.
    {
        const int numero = db::Err::Number();
        const QString descripcion = db::Err::Description();
        if (!monedas::Al_Dia()) {
            db::Err::Clear();
            if (numero != 0) db::Err::Raise(numero, descripcion);
        }
    }
    const double v = Basico::Val(celda);
    const double f = Basico::Cambio_Monedas;
    const QString activa = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    if (activa == QLatin1String("1")) {
        mon1 = celda;
        mon2 = f != 0 ? QVariant(frmMonedas().Formato_Moneda_Articulo(activa, v / f)) : QVariant(QString());
    } else {
        mon2 = celda;
        mon1 = frmMonedas().Formato_Moneda_Articulo(activa, v * f);
    }
}

bool GrabaFalla(const QString& que) {
    if (!db::Err::Failed()) db::Err::Raise(db::errExecute, que);
    return false;
}

}  // namespace

bool FrmUniversal::Aceptar(bool boRestaurar) {
    Widget();
    Numero_Grabado = 0;
    const Anexo_Grabacion anexo = std::move(Anexo);
    Anexo = {};
    const QString K = Nombre_Form;
    auto refusa = [](const QString& mensaje) {
        ui::MsgBox(mensaje, ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    };
    if (!Tipo_Conocido(K)) return refusa(QStringLiteral("No se puede grabar un documento de tipo desconocido."));

    // Rights are checked where saving runs, whoever called it.
    const bool compra = EsCompra(K);
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, compra ? 2 : 1))
        return refusa(compra ? QStringLiteral("No tiene permiso para grabar documentos de compra.")
                             : QStringLiteral("No tiene permiso para grabar documentos de venta."));
    if (ID_Actual >= 0 && !Basico::Perfil_Permite(Basico::Perfil_Actual, 10) &&
        !frmFactSer().Factura_Del_Lote(K, Serie(), Ano_Actual, ID_Actual))
        return refusa(QStringLiteral("No tiene permiso para variar o eliminar el presente documento."));

    const QDate fecha = GrabaFecha(txtFecha->text());
    if (!fecha.isValid()) return refusa(QStringLiteral("La fecha introducida no es correcta."));
    const int Y = fecha.year();
    // A stored document stays in the year it was read from: moving it would
    // leave its old copy behind or overwrite a document of the other year.
    if (ID_Actual >= 0 && Y != Ano_Actual)
        return refusa(QStringLiteral("Un documento ya grabado no puede pasar a otro año. "
                                     "Corrija la fecha (año %1) antes de grabar.")
                          .arg(Ano_Actual));
    const double nValor = Basico::Val(txtNumero->text());
    // A document's number is digits alone ("7 €", "1,5", "-3" or "1e3" are none).
    if (!Basico::Son_Digitos(txtNumero->text()) || (ID_Actual < 0 && (nValor < 1 || nValor > 2147483647.0)))
        return refusa(QStringLiteral("El número introducido no es válido."));
    // Whoever saves (finishing, printing, the ticket window, a conversion):
    // rates out of range or totals the header cannot hold write nothing.
    if (!Revisa_Importes()) return false;

    const QString rutaAno = Basico::Ruta_Fichero(yearly::FileName(Y));
    if (!files::Exists(rutaAno)) Basico::Crea_Base_Ano(Y);

    db::Err::Clear();
    const QString rutaVentas = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    const QString rutaAparatos = Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    const bool quiereAparatos = !NSerie.isEmpty() && files::Exists(rutaAparatos);
    // The files of this save, in the order they are joined: a kept
    // connection serves it only when it has joined the very same files.
    const QStringList ficheros = QStringList{rutaAno, rutaVentas, quiereAparatos ? rutaAparatos : QString()} + anexo.Ficheros;
    db::Database base;
    bool ok = false;
    if (conservaGrabacion_ && grabacion_ && ficherosGrabacion_ == ficheros && grabacion_->SameFiles() &&
        (loteAbierto_ || !grabacion_->InTransaction())) {
        base = *grabacion_;
        ok = true;
    } else {
        // Another set of files: what the batch holds is committed first.
        Conserva_Grabacion(conservaGrabacion_);   // drops what was kept
        base = db::Database::Open(rutaAno);
        ok = base.IsOpen() && base.Attach(kGrabaVentas, rutaVentas);
        // Without the vehicles file the vehicle is not stored; the rest is.
        const bool conAparatos = ok && quiereAparatos && base.Attach(kGrabaAparatos, rutaAparatos);
        if (ok && !conAparatos) db::Err::Clear();
        for (int i = 0; ok && i < anexo.Ficheros.size(); ++i)
            ok = base.Attach(QStringLiteral("anexo%1").arg(i + 1), anexo.Ficheros[i]);
        if (ok && conservaGrabacion_ && (conAparatos || !quiereAparatos)) {
            grabacion_ = std::make_shared<db::Database>(base);
            ficherosGrabacion_ = ficheros;
        }
    }
    // Closes the connection unless it is kept for the next save.
    const auto suelta = [&] {
        if (grabacion_ && (ok || loteAbierto_)) return;   // kept (with the batch it holds)
        grabacion_.reset();
        ficherosGrabacion_.clear();
        base.Close();
    };
    long numero = 0;
    const QString numeroAntes = txtNumero->text();
    const QStringList antes{Calle, Poblacion, Provincia, CPostal, Tfno, EMail, DNI, FacturarA};
    // The days the stored document weighed on the cash balances before.
    const QString diaAntes =
        ok && ID_Actual >= 0 ? frmCierre2().Primera_Fecha_Documento(K, ID_Actual, Serie(), Ano_Actual) : QString();
    // In a batch the save is a savepoint inside the batch's transaction,
    // which is begun by the first save on the kept connection.
    if (ok && enLote_ && grabacion_ && !loteAbierto_) {
        // The batch's changes stay in memory until it is committed: written
        // to the file halfway, they would lock out every reader meanwhile.
        base.Execute(QStringLiteral("PRAGMA cache_spill = OFF"));
        db::Err::Clear();
        ok = base.BeginTrans();
        loteAbierto_ = ok;
    }
    ok = ok && base.BeginTrans();
    ok = ok && Graba_Documento(base, Y, numero);
    ok = ok && (!anexo.Paso || anexo.Paso(base, numero));
    // The checkpoints of this year's file from the first day the document
    // weighs on (before or now) go with the save; later years' right after.
    const QString diaDespues = ok ? frmCierre2().Primera_Fecha_Documento(base, K, numero, Serie()) : QString();
    ok = ok && frmCierre2().Depura_Documento(base, diaAntes, diaDespues);
    ok = ok && base.CommitTrans();
    if (!ok) {
        const QString motivo = db::Err::Description();
        if (loteAbierto_) {
            // Only this save is undone; the batch's earlier saves stay, unless
            // the engine ended the whole transaction after the failure.
            if (base.InTransaction()) base.Rollback();
            if (!base.InTransaction()) {
                loteAbierto_ = false;
                lotePerdido_ = true;
                motivoLote_ = motivo;
            }
        } else if (base.InTransaction()) {
            base.Rollback();
        }
        suelta();
        db::Err::Clear();
        // The window stays as it was.
        frmu::PonTexto(txtNumero, numeroAntes);
        Calle = antes[0]; Poblacion = antes[1]; Provincia = antes[2]; CPostal = antes[3];
        Tfno = antes[4]; EMail = antes[5]; DNI = antes[6]; FacturarA = antes[7];
        return refusa(QStringLiteral("No se ha podido grabar el documento. ") + motivo);
    }
    suelta();
    // The checkpoints of earlier years' files are forgotten below: a batch
    // holding one of them is committed first, and if it cannot be, this
    // document went with it.
    if (loteAbierto_) {
        QString desde = diaAntes;
        if (desde.isEmpty() || (!diaDespues.isEmpty() && diaDespues < desde)) desde = diaDespues;
        if (!desde.isEmpty() && desde.left(4).toInt() < Y) {
            Cierra_Lote();
            if (lotePerdido_) {
                frmu::PonTexto(txtNumero, numeroAntes);
                return refusa(QStringLiteral("No se ha podido grabar el documento. ") + motivoLote_);
            }
        }
    }
    db::Err::Clear();
    frmu::PonTexto(txtNumero, QString::number(numero));
    Numero_Grabado = numero;
    // The checkpoints of the other years' files (this year's went with the save).
    frmCierre2().Depura_Documento(diaAntes, diaDespues, Y);

    // A number taken meanwhile (another workstation stored a document under
    // it, or the one typed was in use): the clerk is told which number the
    // document went under, with it on screen. A batch's run reports its own.
    const long mostrado = long(Basico::Val(numeroAntes));
    if (!enLote_ && mostrado > 0 && numero != mostrado) {
        ui::MsgBox(QStringLiteral("El número %1 ya estaba ocupado. El documento se ha grabado con el número %2.")
                       .arg(mostrado)
                       .arg(numero),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("Atención"));
        if (!IsLoaded()) return true;
    }

    // What is on screen is stored now (a new document follows, or it stays).
    Toma_Huella();
    if (boRestaurar) {
        ID_Actual = -1;
        Muestra();
        if (K == QLatin1String("Alb") || K == QLatin1String("Fact") || K == QLatin1String("Reps")) Corrector = 1;
        else if (K == QLatin1String("Compras") || K == QLatin1String("ACompra")) Corrector = -1;
    }
    return true;
}

void FrmUniversal::Conserva_Grabacion(bool conservar) {
    Cierra_Lote();
    conservaGrabacion_ = conservar;
    if (!conservar) enLote_ = false;
    if (grabacion_) grabacion_->Close();
    grabacion_.reset();
    ficherosGrabacion_.clear();
}

void FrmUniversal::Graba_En_Lote(bool enLote) {
    if (!enLote) Cierra_Lote();
    enLote_ = enLote;
}

void FrmUniversal::Cierra_Lote() {
    if (!loteAbierto_ || Confirma_Lote()) return;
    lotePerdido_ = true;
    motivoLote_ = db::Err::Description();
}

bool FrmUniversal::Lote_Abierto() const { return loteAbierto_; }

bool FrmUniversal::Confirma_Lote() {
    if (!loteAbierto_) return true;
    loteAbierto_ = false;
    if (!grabacion_ || !grabacion_->InTransaction()) {
        db::Err::Raise(db::errExecute, QStringLiteral("Los documentos en curso no se han grabado."));
        return false;
    }
    db::Err::Clear();
    if (grabacion_->CommitTrans()) {
        // What the batch held in memory goes with it.
        grabacion_->Execute(QStringLiteral("PRAGMA shrink_memory"));
        grabacion_->Execute(QStringLiteral("PRAGMA cache_spill = ON"));
        db::Err::Clear();
        return true;
    }
    const int numero = db::Err::Number();
    const QString motivo = db::Err::Description();
    while (grabacion_->InTransaction() && grabacion_->Rollback()) {}
    db::Err::Raise(numero, motivo);
    return false;
}

bool FrmUniversal::Toma_Lote_Perdido(QString* motivo) {
    const bool perdido = lotePerdido_;
    if (motivo) *motivo = motivoLote_;
    lotePerdido_ = false;
    motivoLote_.clear();
    return perdido;
}

// Everything of one save, inside the caller's transaction.
bool FrmUniversal::Graba_Documento(db::Database& base, int ano, long& numero) {
    const QString K = Nombre_Form;
    const QString s = Serie();
    const QString gral = QStringLiteral("Gral") + K;
    auto usado = [&](qint64 n) {
        const QVariant v = base.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + gral +
                                           QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                       {n, s});
        return v.toLongLong() > 0;
    };
    // The first number from n that no document of the series holds, in one
    // query: n itself, or the first stored number from n whose next is free.
    auto libre = [&](qint64 n) -> qint64 {
        if (!usado(n)) return db::Err::Failed() ? 0 : n;
        const QVariant v = base.Scalar(QStringLiteral("SELECT TOP 1 a.Numero + 1 FROM ") + gral +
                                           QStringLiteral(" AS a WHERE a.Numero >= ? AND a.Serie = ? AND NOT EXISTS "
                                                          "(SELECT 1 FROM ") +
                                           gral +
                                           QStringLiteral(" AS b WHERE b.Numero = a.Numero + 1 AND b.Serie = ?) "
                                                          "ORDER BY a.Numero"),
                                       {n, s, s});
        if (db::Err::Failed() || v.isNull()) return 0;
        return v.toLongLong();
    };
    const bool contador = QDate::currentDate().year() == Ano_Actual;

    // 1. The header row: the stored document's, or a new one under a free number.
    db::Recordset rs;
    bool nuevo = true;
    if (ID_Actual >= 0) {
        rs = base.OpenRecordset(QStringLiteral("SELECT * FROM ") + gral + QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                {qint64(ID_Actual), s});
        if (!rs.IsOpen()) return GrabaFalla(QStringLiteral("No se puede leer la cabecera del documento."));
        if (!rs.Eof()) {
            nuevo = false;
            numero = ID_Actual;
            rs.Edit();
        } else {
            rs.Close();
        }
    }
    if (nuevo) {
        qint64 n = qint64(Basico::Val(txtNumero->text()));
        if (n < 1) n = 1;
        qint64 ultimo = 0;
        if (contador && !numeracion::Lee_Contador(base, K, s, false, ultimo)) return false;
        lUltimo_Contador = long(ultimo);
        if (contador && n == ultimo + 1) {
            // The number proposed: taken from the counter, moved on past any
            // number stored meanwhile.
            n = numeracion::Toma_Numero_Libre(base, K, s, libre);
            if (n == 0) return false;
        } else {
            n = libre(n);
            if (n == 0) return false;
        }
        numero = long(n);
        rs = base.OpenRecordset(QStringLiteral("SELECT * FROM ") + gral + QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                {n, s});
        if (!rs.IsOpen()) return GrabaFalla(QStringLiteral("No se puede añadir la cabecera del documento."));
        rs.AddNew();
    }

    // 2. Due dates and collections; 3. the vehicle.
    if (!Basico::Graba_Vencimientos(base, numero, s, K)) return false;
    if (!Graba_Aparato(base)) return false;

    // 4. The header columns.
    auto pon = [&rs](const char* columna, const QVariant& v) { rs.SetField(QString::fromUtf8(columna), v); };
    pon("Fecha", GrabaFecha(txtFecha->text()));
    pon("Numero", qint64(numero));
    pon("CProv", txtCProv->text());
    pon("Serie", s);
    const QString parte = cmbClientes_->currentText();
    if (!parte.isEmpty()) {
        pon("Cliente", parte);
        pon("CodCli", GrabaTexto(txtCodCli->text()));
        Refresca_Parte(base);
    } else {
        pon("Cliente", QVariant());   // the client code is then left as it was
    }
    pon("Calle", GrabaTexto(Calle));
    pon("Población", GrabaTexto(Poblacion));
    pon("Provincia", GrabaTexto(Provincia));
    pon("CPostal", GrabaTexto(CPostal));
    pon("Tfno", GrabaTexto(Tfno));
    pon("EMail", GrabaTexto(EMail));
    pon("DNI", GrabaTexto(DNI));
    pon("FacturarA", GrabaTexto(FacturarA));
    double mon1 = 0, mon2 = 0;
    GrabaMonedas(Basico::ParseAmount(txtTotal->text()), mon1, mon2);
    pon("TotalMon1", mon1);
    pon("TotalMon2", mon2);
    pon("Dto", Basico::Numero_SQL(Basico::ParseAmount(txtDtoTotal->text())));
    pon("Iva", Basico::ParseAmount(txtPorcIva->text()));
    pon("RecEq", Basico::ParseAmount(txtPorcRec->text()));
    pon("Retencion", Basico::ParseAmount(txtPorcRet->text()));
    pon("Importe", Basico::ParseAmount(txtBase->text()));
    pon("Franquicia", Basico::ParseAmount(txtFranquicia->text()));
    pon("Pago", QString(chCobro->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + txtFPago->currentText());
    pon("CCC", txtCCC->text());
    pon("Observaciones", GrabaTexto(txtObservaciones->text()));
    pon("Reparacion", GrabaTexto(Reparacion));
    pon("Averia", GrabaTexto(Descripcion));
    pon("Tipo", GrabaTexto(Tipo));
    pon("Marca", GrabaTexto(marca));
    pon("Modelo", GrabaTexto(Modelo));
    pon("NSerie", GrabaTexto(NSerie));
    pon("Tecnico", GrabaTexto(Tecnico));
    pon("Estado", GrabaTexto(Estado));
    const QDate entrega = GrabaFecha(FEntrega);
    pon("FEntrega", entrega.isValid() ? QVariant(entrega.toString(QStringLiteral("yyyyMMdd"))) : QVariant());
    pon("Motor", GrabaTexto(Motor));
    pon("Chasis", GrabaTexto(Chasis));
    pon("Color", GrabaTexto(Color.trimmed().isEmpty() ? QString() : Color));
    pon("Aseguradora", Aseguradora);
    pon("Poliza", Poliza);
    pon("RefSiniestro", RefSiniestro);
    bool entero = false;
    const int fa = FactAseguradora.trimmed().toInt(&entero);
    if (entero) pon("FactAseguradora", fa);
    if (!rs.Update()) return GrabaFalla(QStringLiteral("No se puede grabar la cabecera del documento."));
    rs.Close();

    // 5. Labour and lines with their stock. Quotes and purchase orders never
    // move stock, whatever sign the opener left.
    const int corrector = (K == QLatin1String("Pres") || K == QLatin1String("Peds")) ? 0 : Corrector;
    if (!Graba_Lineas(base, numero, corrector)) return false;

    // 6. The counter, only while the window works on the current year;
    // a number taken from it above is stored already.
    if (contador && !numeracion::Eleva_Contador(base, numero, K, s)) return false;
    return true;
}

// The party's address data, brought up to date from its record when the
// party combo names another party than the one the window holds.
void FrmUniversal::Refresca_Parte(db::Database& base) {
    const QString parte = cmbClientes_->currentText();
    if (parte.isEmpty() || parte == Nombre) return;
    const bool compra = EsCompra(Nombre_Form);
    db::Recordset rs = base.OpenRecordset(
        compra ? QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ? LIMIT 1")
               : QStringLiteral("SELECT * FROM Clientes WHERE Nombre = ? LIMIT 1"),
        {parte});
    if (!rs.IsOpen() || rs.Eof()) {
        rs.Close();
        db::Err::Clear();
        return;
    }
    auto toma = [&rs](const QString& columna, QString& destino) {
        const QVariant v = rs.Field(columna);
        if (!v.isNull() && v.isValid()) destino = v.toString();
    };
    toma(QStringLiteral("Calle"), Calle);
    toma(QStringLiteral("Población"), Poblacion);
    toma(QStringLiteral("Provincia"), Provincia);
    toma(QStringLiteral("CPostal"), CPostal);
    toma(QStringLiteral("Tfno1"), Tfno);
    toma(QStringLiteral("EMail"), EMail);
    if (compra) {
        toma(QStringLiteral("Cif"), DNI);
    } else {
        toma(QStringLiteral("DNI"), DNI);
        toma(QStringLiteral("FacturarA"), FacturarA);
    }
    rs.Close();
    db::Err::Clear();
}

// The document's vehicle in Aparatos (joined to the save), found by its plate.
bool FrmUniversal::Graba_Aparato(db::Database& base) {
    if (NSerie.isEmpty()) return true;
    db::Err::Clear();
    db::Recordset rs =
        base.OpenRecordset(QStringLiteral("SELECT * FROM Aparatos WHERE NSerie = ? LIMIT 1"), {NSerie});
    if (!rs.IsOpen()) {
        db::Err::Clear();   // no vehicles file: the document is stored all the same
        return true;
    }
    const QString parte = cmbClientes_->currentText();
    const QString cliente = parte.isEmpty() ? QStringLiteral(" ") : parte;
    const QString codCli = txtCodCli->text();
    const std::pair<const char*, const QString*> columnas[] = {{"Tipo", &Tipo},     {"Marca", &marca},
                                                               {"Modelo", &Modelo}, {"Chasis", &Chasis},
                                                               {"Color", &Color},   {"Motor", &Motor},
                                                               {"CodCli", &codCli}};
    if (rs.Eof()) {
        rs.AddNew();
        rs.SetField(QStringLiteral("NSerie"), NSerie);
    } else if (Nombre_Form == QLatin1String("Fact") && !FacturarA.isEmpty()) {
        rs.Close();   // an invoice to another party leaves the vehicle as it is
        return true;
    } else {
        // A vehicle stored as the document has it is not written again: its
        // file then stays out of the save's commit.
        bool igual = rs.Field(QStringLiteral("Cliente")).toString() == cliente;
        for (const auto& [columna, valor] : columnas)
            igual = igual && (valor->isEmpty() || rs.Field(QLatin1String(columna)).toString() == *valor);
        if (igual) {
            rs.Close();
            db::Err::Clear();
            return marca.isEmpty() || frmCor().AnadeNombre(base, QStringLiteral("MarcaV"), marca);
        }
        rs.Edit();
    }
    for (const auto& [columna, valor] : columnas)
        if (!valor->isEmpty()) rs.SetField(QLatin1String(columna), *valor);
    if (!marca.isEmpty() && !frmCor().AnadeNombre(base, QStringLiteral("MarcaV"), marca)) return false;
    rs.SetField(QStringLiteral("Cliente"), cliente);
    if (!rs.Update()) return GrabaFalla(QStringLiteral("No se puede grabar el vehículo."));
    rs.Close();
    return true;
}

// Labour rows and article lines replaced; each stored line gives its stock
// back and each line on screen takes it, so the stock ends up moved by the
// lines on screen only, however often the document is saved.
bool FrmUniversal::Graba_Lineas(db::Database& base, long numero, int corrector) {
    const QString K = Nombre_Form;
    const QString s = Serie();
    const QVariantList clave{qint64(numero), s};

    if (!base.Execute(QStringLiteral("DELETE FROM Obra") + K + QStringLiteral(" WHERE Numero = ? AND Serie = ?"), clave))
        return false;
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i) {
        const Basico::Linea_Obra& l = Basico::Lineas_Obra[i];
        if (!base.Execute(QStringLiteral("INSERT INTO Obra") + K +
                              QStringLiteral(" (Numero, Nombre, Tecnico, Horas, Precio, Dto, Total, Tasa, Serie, iOrden) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {qint64(numero), GrabaTexto(l.Nombre), GrabaTexto(l.Tecnico), l.Horas, l.Precio, l.Dto,
                           l.Total, Basico::Val(l.Tasa), s, qint64(i)}))
            return false;
    }

    const QString det = QStringLiteral("Det") + K;
    if (corrector != 0) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT CBarras, Cantidad FROM ") + det +
                                                  QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                              clave);
        if (!rs.IsOpen()) return GrabaFalla(QStringLiteral("No se pueden leer las líneas del documento."));
        QList<QPair<QString, double>> devolver;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant codigo = rs.Field(QStringLiteral("CBarras"));
            const QVariant cantidad = rs.Field(QStringLiteral("Cantidad"));
            if (codigo.isNull() || codigo.toString().isEmpty() || cantidad.isNull()) continue;
            devolver.append({codigo.toString(), corrector * Basico::Val(cantidad.toString())});
        }
        rs.Close();
        for (const auto& d : devolver)
            if (!frmArts().Varia_Existencias(base, d.first, d.second)) return false;
    }
    if (!base.Execute(QStringLiteral("DELETE FROM ") + det + QStringLiteral(" WHERE Numero = ? AND Serie = ?"), clave))
        return false;

    ui::Grid* g = Grid_;
    for (int r = 0; r + 1 < g->Rows(); ++r) {
        const QString codigo = g->TextMatrix(r, 1);
        const QString cantidad = g->TextMatrix(r, 3);
        QVariant pvp1, pvp2, tot1, tot2;
        GrabaMonedasLinea(g->TextMatrix(r, 4), pvp1, pvp2);
        GrabaMonedasLinea(g->TextMatrix(r, 6), tot1, tot2);
        if (!base.Execute(QStringLiteral("INSERT INTO ") + det +
                              QStringLiteral(" (iOrden, CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, TotalMon1, "
                                             "TotalMon2, Numero, Serie, Dto, NSerie, Tasa) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {r, GrabaTexto(codigo), GrabaTexto(g->TextMatrix(r, 2)), GrabaTexto(cantidad), pvp1, pvp2,
                           tot1, tot2, qint64(numero), s, Basico::Numero_SQL(Basico::Val(g->TextMatrix(r, 5))),
                           g->TextMatrix(r, 7), Basico::Val(g->TextMatrix(r, 8))}))
            return false;
        const double uds = Basico::Val(cantidad);
        if (corrector != 0 && uds != 0 && !codigo.isEmpty() &&
            !frmArts().Varia_Existencias(base, codigo, -corrector * uds))
            return false;
    }
    return true;
}
