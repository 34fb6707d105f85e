'''python-dbusmock template: NetworkManager with one active wired connection, whose
Metered value (NM_METERED_*: 0 unknown, 1 yes, 2 no, 3 guess yes, 4 guess no) is the
parameter "Metered" (1 unless given). Set the manager's Metered property to change it.'''
import dbus
import dbusmock
from dbusmock.templates import networkmanager
from dbusmock.templates.networkmanager import *  # noqa: F401,F403  the template's own methods

BUS_NAME = networkmanager.BUS_NAME
MAIN_OBJ = networkmanager.MAIN_OBJ
MAIN_IFACE = networkmanager.MANAGER_IFACE
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

DEVICE = '/org/freedesktop/NetworkManager/Devices/eth0'
CONNECTION = '/org/freedesktop/NetworkManager/ActiveConnection/0'


def load(mock, parameters):
    networkmanager.load(mock, parameters)
    metered = dbus.UInt32(parameters.get('Metered', 1))
    mock.AddObject(DEVICE, networkmanager.DEVICE_IFACE, {
        'DeviceType': dbus.UInt32(1),  # ethernet
        'State': dbus.UInt32(100),  # activated
        'Interface': 'eth0',
        'Metered': metered,
        'ActiveConnection': dbus.ObjectPath(CONNECTION),
    }, [])
    mock.AddObject(CONNECTION, networkmanager.ACTIVE_CONNECTION_IFACE, {
        'Type': '802-3-ethernet',
        'Devices': dbus.Array([dbus.ObjectPath(DEVICE)], signature='o'),
        'State': dbus.UInt32(2),  # activated
        'Default': True,
        'Id': 'Wired', 'Uuid': 'wired', 'Vpn': False,
    }, [])
    manager = dbusmock.get_object(networkmanager.MANAGER_OBJ).props[networkmanager.MANAGER_IFACE]
    manager['Devices'] = dbus.Array([dbus.ObjectPath(DEVICE)], signature='o')
    manager['ActiveConnections'] = dbus.Array([dbus.ObjectPath(CONNECTION)], signature='o')
    manager['PrimaryConnection'] = dbus.ObjectPath(CONNECTION)
    manager['PrimaryConnectionType'] = '802-3-ethernet'
    manager['Metered'] = metered
