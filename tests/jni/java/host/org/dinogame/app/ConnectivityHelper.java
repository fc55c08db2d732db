package org.dinogame.app;

public final class ConnectivityHelper {
    private ConnectivityHelper() {}

    public static boolean isConnectedToInternet() {
        HostLog.record("isConnectedToInternet", null);
        return false;
    }
}
