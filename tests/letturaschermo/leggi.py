# A screen reader's walk over the accessibility bus: every application the
# registry knows, every object under it, its role and the name it speaks,
# one "role|name" line each.
import dbus

ACC = 'org.a11y.atspi.Accessible'
sessione = dbus.SessionBus()
indirizzo = sessione.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
bus = dbus.bus.BusConnection(str(indirizzo))


def visita(nome, percorso, profondita):
    if profondita > 30:
        return
    o = bus.get_object(nome, percorso)
    proprieta = dbus.Interface(o, 'org.freedesktop.DBus.Properties')
    ruolo = o.GetRoleName(dbus_interface=ACC)
    print('%s|%s' % (ruolo, proprieta.Get(ACC, 'Name')), flush=True)
    for figlio_nome, figlio_percorso in o.GetChildren(dbus_interface=ACC):
        visita(figlio_nome, figlio_percorso, profondita + 1)


radice = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
for nome, percorso in radice.GetChildren(dbus_interface=ACC):
    try:
        visita(nome, percorso, 0)
    except dbus.exceptions.DBusException:
        pass
