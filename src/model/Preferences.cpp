// Preferences: the domain's values in memory, its file read once when it is opened, and its writes
// handed to a DomainWriter. Save-failure news crosses back to the opening thread through a
// queued call on a relay object that lives there.
#include "model/Preferences.h"

#include <cstdio>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include "model/DomainFile.h"
#include "model/DomainWriter.h"

namespace ximo {

namespace {

const char* const standardName = "ximo";

QString qtString(const std::string& text) {
  return QString::fromStdString(text);
}

bool nameable(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Where QSettings keeps a user-scope domain of the organisation "ximo" on Linux.
QString domainPath(const std::string& name) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/ximo/" +
         qtString(name) + ".conf";
}

// Keeps the domain file at `path` aside and says in one line on standard error what could not be
// read, where the file is kept (or that it could not be) and what follows. The line, without the
// program's name; `kept` tells whether the file was kept aside.
std::string setAsideAndReport(const QString& path, const std::string& unreadable,
                              const char* followsWhenKept, const char* followsOtherwise,
                              bool* kept = nullptr) {
  const auto copy = domainfile::setAside(path);
  if (kept) *kept = copy.has_value();
  const std::string line = unreadable + "，" +
                           (copy ? "已另存为 " + copy->toStdString() + "，" + followsWhenKept
                                 : std::string("也无法另存副本，") + followsOtherwise);
  std::fprintf(stderr, "汐沫：%s\n", line.c_str());
  return line;
}

constexpr const char* defaultsUsed = "改用默认设置。";

}  // namespace

struct Preferences::Domain {
  std::string name;
  QString path;
  QVariantMap values;
  std::optional<std::string> notice;
  std::function<void()> observer;
  // Declared before the writer, so the writer (and its last queued news) goes first.
  std::unique_ptr<QObject> relay = std::make_unique<QObject>();
  std::unique_ptr<DomainWriter> writer;

  explicit Domain(const std::string& domainName) : name(domainName), path(domainPath(domainName)) {
    domainfile::removeLeftovers(path);
    domainfile::Contents contents = domainfile::read(path);
    values = std::move(contents.values);
    bool keptAside = true;
    if (contents.unreadable) {
      notice = setAsideAndReport(path, "设置文件 " + path.toStdString() + " 无法读取", defaultsUsed,
                                 "改用默认设置；在它能读取之前不保存设置。", &keptAside);
    } else if (contents.skippedLines > 0) {
      notice = setAsideAndReport(path,
                                 "设置文件 " + path.toStdString() + " 中有 " +
                                     std::to_string(contents.skippedLines) + " 行无法识别，已跳过",
                                 "其余设置照常使用。", "其余设置照常使用。");
    }
    // What could not be read and could not be kept aside is never replaced.
    writer = std::make_unique<DomainWriter>(
        path,
        [this] {
          QMetaObject::invokeMethod(
              relay.get(),
              [this] {
                if (observer) observer();
              },
              Qt::QueuedConnection);
        },
        !keptAside);
  }

  void set(const std::string& key, QVariant value) {
    values.insert(qtString(key), std::move(value));
    writer->write(values);
  }
};

Preferences::Preferences(std::unique_ptr<Domain> domain) : domain_(std::move(domain)) {}
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;
Preferences::~Preferences() = default;

Preferences Preferences::standard() {
  return Preferences(std::make_unique<Domain>(standardName));
}

std::optional<Preferences> Preferences::suite(const std::string& name) {
  if (!nameable(name)) return std::nullopt;
  return Preferences(std::make_unique<Domain>(name));
}

bool Preferences::removeDomain(const std::string& name) {
  if (!nameable(name)) return false;
  const QString path = domainPath(name);
  QFile::remove(path);
  QFile::remove(path + ".lock");
  return !QFileInfo::exists(path);
}

std::optional<Bytes> Preferences::data(const std::string& key) const {
  const QVariant value = domain_->values.value(qtString(key));
  if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = value.toByteArray();
  return Bytes(bytes.begin(), bytes.end());
}

bool Preferences::contains(const std::string& key) const {
  return domain_->values.contains(qtString(key));
}

void Preferences::setData(const std::string& key, const Bytes& bytes) {
  domain_->set(key, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qsizetype>(bytes.size())));
}

void Preferences::setString(const std::string& key, const std::string& text) {
  domain_->set(key, qtString(text));
}

bool Preferences::flush(std::chrono::milliseconds timeout) {
  return domain_->writer->flush(timeout);
}

std::optional<std::string> Preferences::saveFailure() const {
  return domain_->writer->failure();
}

void Preferences::onSaveFailureChanged(std::function<void()> observer) {
  domain_->observer = std::move(observer);
}

void Preferences::setAside(const std::string& unreadable) {
  domain_->notice = setAsideAndReport(domain_->path, unreadable, defaultsUsed, defaultsUsed);
}

bool Preferences::reread() {
  domainfile::Contents contents = domainfile::read(domain_->path);
  if (contents.unreadable) return false;
  domain_->values = std::move(contents.values);
  return true;
}

const std::optional<std::string>& Preferences::notice() const {
  return domain_->notice;
}

const std::string& Preferences::name() const {
  return domain_->name;
}

std::string Preferences::filePath() const {
  return domain_->path.toStdString();
}

}  // namespace ximo
