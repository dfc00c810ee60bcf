// The application setup: Qt's own texts come in Chinese whatever the locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/delegate/ApplicationSetup.h"

namespace ximo {
namespace {

TEST(ApplicationSetup, QtsOwnButtonsAreChinese) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  setUpApplication(*qApp);
  QMessageBox box(QMessageBox::Critical, QStringLiteral("汐沫"), QStringLiteral("…"),
                  QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

}  // namespace
}  // namespace ximo
