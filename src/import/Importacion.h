#pragma once

#include "ChequeoRegistro.h"
#include "Diseno.h"

#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QDateTime>

#include <functional>

namespace velda::importacion {

// The state a reading line reports, followed by its record number.
inline const QString kLeyendoRegistro = QStringLiteral("Leyendo Registro ... ");

// What a long import tells its screen or command line, and how it is cancelled.
class Progreso {
public:
    virtual ~Progreso() = default;
    virtual void estado(const QString&) {}
    virtual void avance(qint64 /*hecho*/, qint64 /*total*/) {}
    // Polled once per line of the reading; true cancels it.
    virtual bool cancelar() { return false; }
    // Information boxes of the reading (line length, delimiters, an unknown field type).
    virtual void aviso(const QString&) {}
    // A failure the user must see as an error.
    virtual void error(const QString&) {}
};

// ErrorArchivo: the file itself failed (missing, unreadable, changed while read), not its records.
enum class FinLectura { Verificado, Fallido, Cancelado, SinDiseno, ErrorArchivo };

// Why ruta cannot be read as an import file (missing, a folder, not a plain file,
// not readable), as the user is told; nullopt when it can.
std::optional<QString> problemaArchivo(const QString& ruta);

QString tablaStaging(int tipoReg);
QString tablaDestino(int tipoReg);

// The import of one record type into one declaration: reading and verifying a
// file into the staging table, committing the staged records with their
// addresses in one transaction, and the result log of both.
class Importador {
public:
    // Throws Error for a declaration that takes no detail records (a fine-payment one).
    Importador(Database& app, Database& sistema, const DeclarationKey& key, int tipoReg);

    int tipoReg() const { return tipoReg_; }
    const Diseno& diseno() const { return diseno_; }
    // The initial state: layout reloaded, log empty, nothing pending, nothing committed.
    void reinicio();

    // Fixed-width record length: from the layout until the position editor sets it.
    int largoRegistro() const;
    void fijoLargoRegistro(int largo) { largo_ = largo; }

    // The reading phase: verifies every line and stages it. Never throws; an
    // internal failure is logged and ends the reading as failed.
    FinLectura leo(const QString& ruta, TipoArchivo tipo, QChar delimitador, Progreso* progreso = nullptr);
    // Copies the staged records of a verified file into the declaration, numbered
    // on from its highest Com_Codigo in order of name, in one transaction. Throws
    // Error (and leaves the declaration as it was, the failure added to the log)
    // when anything fails.
    void confirmo(Progreso* progreso = nullptr);

    bool pendiente() const { return pendiente_; }
    bool importado() const { return importado_; }
    qint64 registrosLeidos() const { return leidos_; }
    const QString& log() const { return log_; }
    const QString& archivo() const { return archivo_; }

    // Staged rows for the record viewer: position from 0, column values as stored.
    qint64 registrosStaging() const;
    QVariantList registroStaging(qint64 posicion) const;
    QStringList columnasStaging() const;

    // The clock of the log's header (tests fix it).
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };

private:
    void cierroLectura(FinLectura fin);
    void copioAlDestino(Progreso& p);
    const std::optional<DocumentType>& tipoDocumento(qint64 tipo);

    Database& app_;
    Database& sistema_;
    DeclarationKey key_;
    int tipoReg_;
    Diseno diseno_;
    std::optional<int> largo_;
    QString log_;
    QString archivo_;
    bool pendiente_ = false;
    bool importado_ = false;
    qint64 leidos_ = 0;
    std::map<qint64, std::optional<DocumentType>> tipos_;
};

// Text in code page 1252, line breaks as they are.
QByteArray aCp1252(const QString& s);
QString deCp1252(QByteArrayView b);
// Writes the log as the user saves it, as an OutputFile; throws Error when it
// cannot be written (nothing of it is left then).
void guardoLog(const QString& ruta, const QString& texto);

} // namespace velda::importacion
