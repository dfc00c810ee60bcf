// Preferences on QSettings. The only file of the model layer that uses Qt.
#include "model/Preferences.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace ximo {

namespace {

const char* const organization = "ximo";
const char* const standardName = "ximo";

QString qtString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

struct Preferences::Domain {
  std::string name;
  QSettings settings;
  bool corrupt = false;  // the file could not be parsed when it was read

  explicit Domain(const std::string& domainName)
      : name(domainName),
        settings(QSettings::NativeFormat, QSettings::UserScope, organization, qtString(domainName)) {
    settings.allKeys();  // forces the read, so status() tells how it went
    corrupt = settings.status() == QSettings::FormatError;
  }
};

Preferences::Preferences(std::unique_ptr<Domain> domain) : domain_(std::move(domain)) {}
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;
Preferences::~Preferences() = default;

Preferences Preferences::standard() { return Preferences(std::make_unique<Domain>(standardName)); }

std::optional<Preferences> Preferences::suite(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  return Preferences(std::make_unique<Domain>(name));
}

bool Preferences::removeDomain(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  const QString path =
      QSettings(QSettings::NativeFormat, QSettings::UserScope, organization, qtString(name))
          .fileName();
  QFile::remove(path);
  QFile::remove(path + ".lock");
  return !QFileInfo::exists(path);
}

std::optional<Bytes> Preferences::data(const std::string& key) const {
  const QVariant value = domain_->settings.value(qtString(key));
  if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = value.toByteArray();
  return Bytes(bytes.begin(), bytes.end());
}

void Preferences::prepareWrite() {
  if (!domain_->corrupt) return;
  // Keep the unreadable file aside, then start from an empty one: what QSettings made of the
  // broken file is junk and is not written back.
  const QString path = domain_->settings.fileName();
  QString aside = path + ".corrupt";
  if (QFileInfo::exists(aside)) {
    aside += "-" + QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmsszzz");
  }
  if (QFile::copy(path, aside)) domain_->settings.clear();
  domain_->corrupt = false;
}

void Preferences::setData(const std::string& key, const Bytes& bytes) {
  prepareWrite();
  domain_->settings.setValue(
      qtString(key),
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  domain_->settings.sync();
}

void Preferences::setString(const std::string& key, const std::string& text) {
  prepareWrite();
  domain_->settings.setValue(qtString(key), qtString(text));
  domain_->settings.sync();
}

const std::string& Preferences::name() const { return domain_->name; }

std::string Preferences::filePath() const { return domain_->settings.fileName().toStdString(); }

}  // namespace ximo
