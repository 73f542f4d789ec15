#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Lets several Qt Test classes share one test executable: each file registers its class with
// KIWO_QTEST and the shared main runs them all.
namespace qtestmain {
using Factory = std::function<std::unique_ptr<QObject>()>;
std::vector<Factory>& registry();
bool add(Factory factory);
} // namespace qtestmain

#define KIWO_QTEST(Class)                                                                          \
    static const bool registered##Class =                                                          \
        qtestmain::add([] { return std::unique_ptr<QObject>(new Class); });
