#pragma once

#include "store/Lifecycle.h"

#include <QString>

#include <optional>
#include <vector>

namespace velda {

// A taxpayer of the host's file (meron.db, table contribs).
struct Contribuyente {
    QString cuit;   // as the file writes it: the command line the host would pass
    QString nombre; // descrip
};

// An agent this installation holds data of (its activity, signer or declarations).
struct AgenteConDatos {
    QString cuit;   // the 11 digits the data carries
    QString linea;  // the command line that starts it: the CUIT as the host's file writes it; empty when the file lacks it
    QString nombre; // from the host's file; empty when it lacks the agent
};

// What the start window offers when the program is started without a CUIT.
struct Agentes {
    bool hayArchivosDelHost = false;
    QString comoCrearlos;                 // sinArchivosDelHost, when they are missing
    std::vector<AgenteConDatos> conDatos; // in alphabetical order of name, those the file lacks last
    QString ultimo;                       // the command line chosen last time, if any
    QString problema;                     // why the agents with data could not be read, if they could not
};

// Reads the installation's agents: the CUITs of VELDA.db (opened read-only, with
// the installation's password), named from the host's taxpayer file. The folder
// is marked in use meanwhile: a run that holds it leaves the list empty with a
// reason. Never throws; a first start (no VELDA.db yet) has no agents.
Agentes leoAgentes(const AppPaths& paths, const QString& password, const QString& ultimo);

// Looks a CUIT typed with or without dashes up in the host's taxpayer file,
// by its digits. Throws Error with the system's message ("Imposible localizar los
// datos del contribuyente ...") when the file lacks it or cannot be read.
Contribuyente buscoContribuyente(const AppPaths& paths, const QString& cuit);

} // namespace velda
