#pragma once

#include "tests/fakes/FakeServiceOptions.h"

#include <QCoreApplication>

#include <cstdio>

// The body of every fake's main: parse the options, start the fake, run until it ends.
template<typename Fake, typename... Extra>
int runFake(int argc, char** argv, Extra... extra)
{
    QCoreApplication application(argc, argv);
    QString error;
    const FakeServiceOptions options = FakeServiceOptions::parse(application.arguments(), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 2;
    }
    Fake fake(options, extra...);
    if (!fake.start())
        return 1;
    return application.exec();
}
