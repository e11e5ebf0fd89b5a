/*
 * Shared fixtures for the import tests. Builders produce field lists that pass every check, and
 * helpers join them into delimited or fixed-width lines. ImportTest starts one host session, sets
 * the declaration key, writes input files into a temporary directory and creates importers with a
 * fixed clock. A test builds a line with ventaValida or obraValida, changes one field by index,
 * then writes it with archivo or feeds it to a reader. importador passes on key_ as usarActividad
 * last set it, so a change of activity must come before creating an importer.
 */
#pragma once

#include "../common/TestHost.h"

#include "details/Corralones.h"
#include "import/Importacion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velda::test {

// Agent CUIT passed to the host's start and used as the first part of every DeclarationKey the
// fixture builds.
inline const QString kAgente = QStringLiteral("30712345671");

// The end of every result block, and the log's header at the clock the tests fix.
inline const QString kFin = QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -   FIN   - - - - "
                                           "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");
inline const QString kCabecera = QStringLiteral("- Día: 02/05/2006 - - - - - - - - Hora:09:05\r\n\r\n");

// Valid buyers' CUITs: a file may name each one only once.
inline QString cuitComprador(int i)
{
    // The index is i modulo 6, so comprador 6 gives the same CUIT as comprador 0, and a file of
    // more than six lines repeats buyers.
    static const char* k[] = {"20-12345678-6", "20-12345679-4", "20-12345680-8", "20-12345681-6", "20-12345682-4", "20-12345683-2"};
    return QString::fromLatin1(k[i % 6]);
}

// The address fields of a line that passes every check, with its partida.
inline QStringList domicilioValido(const QString& partida)
{
    return {QStringLiteral("SAN MARTIN"),
            QStringLiteral("123"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("PUERTO VALDORA"),
            QStringLiteral("2"),
            QStringLiteral("1900"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            partida,
            QStringLiteral("2")};
}

// The fields of a yard line that passes every check, in layout order.
inline QStringList ventaValida(int comprador = 0)
{
    // Tests overwrite these by position: index 1 is the document type, 2 the buyer's CUIT, 5 the
    // invoice number, 6 is left empty, and 7 is the amount.
    return QStringList{QStringLiteral("PEREZ JUAN"),
                       QStringLiteral("1"),
                       cuitComprador(comprador),
                       QStringLiteral("15/02/2006"),
                       QStringLiteral("1"),
                       QStringLiteral("123"),
                       QString(),
                       QStringLiteral("12345")} +
           domicilioValido(QStringLiteral("0000000000"));
}

// The same for a construction work.
inline QStringList obraValida(int comprador = 0)
{
    return QStringList{QStringLiteral("CONSTRUCTORA SUR"),
                       QStringLiteral("1"),
                       cuitComprador(comprador),
                       QStringLiteral("10/01/2006"),
                       QStringLiteral("20/12/2006"),
                       QStringLiteral("40"),
                       QStringLiteral("120"),
                       QStringLiteral("10"),
                       QStringLiteral("0"),
                       QStringLiteral("AB0000120034")} +
           domicilioValido(QStringLiteral("1230000017"));
}

// A sale as the yard screen stores it.
inline detalle::Venta ventaDePantalla(const QString& nombre, const QString& documento, qint64 emision)
{
    // Only the name, document and emission number come from the caller. Date, branch, document
    // type and amount are fixed, so two calls that differ only in emision differ only in
    // nroEmision.
    detalle::Venta v;
    v.apellidoNombre = nombre;
    v.tipoDocume = 1;
    v.controlCUIT = true;
    v.documento = documento;
    v.fechaEmision = QDate(2006, 2, 1);
    v.sucursal = 1;
    v.nroEmision = emision;
    v.importe = Importe::deDecimos(100);
    return v;
}

// The delimiter goes after every field, including the last, so n fields give n delimiters:
// ventaValida's 28 fields make a line with 28 ';'.
inline QString delimitada(const QStringList& campos, QChar d = u';')
{
    QString s;
    for (const QString& c : campos)
        s += c + d;
    return s;
}

// Each field padded (or cut) to its layout length.
inline QString anchoFijo(const importacion::Diseno& diseno, const QStringList& campos)
{
    QString s;
    for (size_t i = 0; i < diseno.size(); ++i)
        s += campos.value(int(i)).leftJustified(diseno[i].longitud.value_or(0), u' ', true);
    return s;
}

// A started host with an open declaration of period 1/2006 for the agent's activity.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { usarActividad(QStringLiteral("C")); }
    void usarActividad(const QString& act)
    {
        // The host is started only once per fixture. Later calls only change the activity and
        // rebuild key_, so a test may switch activity before building its importer.
        if (!s_)
            s_ = &host_.start(kAgente);
        s_->agent.actividad = act;
        key_ = DeclarationKey{kAgente, act, 1, 0, 2006, 1};
    }
    Database& app() { return s_->db.aplicacion; }
    Database& sistema() { return s_->db.sistema; }
    QString archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = QDir(dir_.path()).filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }
    QString archivo(const QString& nombre, const QStringList& lineas)
    {
        // Each line gets a CRLF terminator, and the whole text is written in code page 1252.
        QString s;
        for (const QString& l : lineas)
            s += l + QStringLiteral("\r\n");
        return archivo(nombre, importacion::aCp1252(s));
    }
    std::unique_ptr<importacion::Importador> importador(int tipoReg)
    {
        auto i = std::make_unique<importacion::Importador>(app(), sistema(), key_, tipoReg);
        // The clock is fixed at 02/05/2006 09:05, the same date and time that kCabecera spells
        // out.
        i->reloj = [] { return QDateTime(QDate(2006, 5, 2), QTime(9, 5)); };
        return i;
    }
    // Runs a scalar query on the application database and narrows the result to int.
    int cuenta(const QString& sql, const QVariantList& p = {}) { return int(app().scalar(sql, p).toLongLong()); }

    TestHost host_;
    Session* s_ = nullptr;
    DeclarationKey key_;
    QTemporaryDir dir_;
};

} // namespace velda::test
