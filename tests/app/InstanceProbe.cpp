// Test helper process: a tank's single-instance side without the tank. It claims the instance,
// listens and prints "listening" (or why it cannot listen), then prints "raised" for every raise
// request it answers, until it is killed.
#include <cstdio>

#include <QCoreApplication>

#include "app/session/SingleInstance.h"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("ximo"));
  ximo::SingleInstance instance;
  if (instance.claim() != ximo::SingleInstance::Claim::claimed) {
    std::puts("not claimed");
    return 1;
  }
  QCoreApplication application(argc, argv);
  std::puts(instance.listen() ? "listening" : qPrintable(instance.problem()));
  std::fflush(stdout);
  instance.onRaise([] {
    std::puts("raised");
    std::fflush(stdout);
  });
  return application.exec();
}
