#pragma once

#include "store/Database.h"

#include <QString>

namespace velda {

// The welcome message settings: the first row of the host's MsgConfig, read
// and written through the `sistema` connection.
class CMsgIni {
public:
    // Reads the first row; with no row the texts are empty and Activo false.
    explicit CMsgIni(Database& sistema);

    QString NombreAplicativo;
    QString Mensaje;
    bool Activo = false;

    // Turns the welcome screen off in the stored row and here.
    void NoMostrarMas();

private:
    Database& db_;
    QVariant rowId_;
};

// The menu's check mark: Activo of the first row (any non-zero is true), false without a row.
bool leoBienvenida(Database& sistema);
// Writes the switch into every row of MsgConfig (the host keeps one).
void grabaBienvenida(Database& sistema, bool activo);

} // namespace velda
