/*
 * Throws when no temporary directory can be made; a fresh administration then gets its missing
 * tables created.
 */
#include "support/tempdir.h"

#include "core/ledger/freshadministration.h"

#include <stdexcept>

TempDir::TempDir() {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary directory");
    }
}

FreshAdministration::FreshAdministration() {
    createMissingTables(path());
}
