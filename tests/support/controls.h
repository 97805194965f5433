#pragma once
// A form's controls as a test reaches them: by object name, as accessibility
// tools and screenshots name them, never through the form's members.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

inline const QObject* form_object(const QObject& form) { return &form; }
inline const QObject* form_object(const QObject* form) { return form; }
template <typename F>
const QObject* form_object(const std::unique_ptr<F>& form) { return form.get(); }

// The control named `name` of the kind T; a missing one stops the test.
template <typename T = QObject, typename F>
T* control(const F& form, const QString& name)
{
    const QObject* f = form_object(form);
    T* c = f->findChild<T*>(name);
    if (!c) qFatal("%s has no control %s of the expected kind", qPrintable(f->objectName()), qPrintable(name));
    return c;
}

template <typename T = QObject, typename F>
T* control(const F& form, const char* name)
{
    return control<T>(form, QString::fromLatin1(name));
}

// Member `index` of a control array, named "name(index)".
template <typename T = QObject, typename F>
T* control(const F& form, const char* name, int index)
{
    return control<T>(form, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
}
