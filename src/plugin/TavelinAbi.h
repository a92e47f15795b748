#pragma once

/*
 * The C interface between Velmora and the Tavelin plug-in library.
 *
 * The host resolves TAVELIN_ENTRY_POINT_NAME by name and calls it with a TavelinHost. The plug-in reports
 * its interface version and registers each of its methods with a record naming it by its declaration text;
 * the host binds the methods it wants by that text. Every pointer handed across stays owned by the side
 * that made it: registered records and the version text are static in the plug-in, sockets and their
 * property setters belong to the host. Nothing is allocated on one side and freed on the other.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version the plug-in reports; the host refuses any other. */
#define TAVELIN_PLUGIN_VERSION 9

#define TAVELIN_ENTRY_POINT_NAME "TavelinPluginMain"
/* The second export: registers the methods only, as the main entry point does after the version. */
#define TAVELIN_PLUGIN_ENTRY_NAME "PluginEntry"

/* Declaration texts of the registered methods. */
#define TAVELIN_VERSION_DECLARATION "CorvaneWebProxyVersion() As String"
#define TAVELIN_FILL_HTTP_DECLARATION "FillProxySettings(Extends ioHTTPSocket As HTTPSocket)"
#define TAVELIN_FILL_HTTP_ADDRESS_DECLARATION                                                                \
    "FillProxySettings(Extends ioHTTPSocket As HTTPSocket, inAddress As String)"
#define TAVELIN_FILL_HTTPS_DECLARATION "FillProxySettings(Extends ioHTTPSecureSocket As HTTPSecureSocket)"
#define TAVELIN_FILL_HTTPS_ADDRESS_DECLARATION                                                               \
    "FillProxySettings(Extends ioHTTPSecureSocket As HTTPSecureSocket, inAddress As String)"

/* Socket property names the plug-in sets. */
#define TAVELIN_PROXY_ADDRESS_PROPERTY "HTTPProxyAddress"
#define TAVELIN_PROXY_PORT_PROPERTY "HTTPProxyPort"

/*
 * A host socket as the plug-in sees it. The setters get the socket's handle back; the name is a
 * zero-terminated property name and a text value comes as UTF-8 bytes with their length. A setter that
 * is null makes that step do nothing.
 */
typedef struct TavelinSocket {
    void* handle;
    void (*setStringProperty)(void* handle, const char* name, const char* value, size_t length);
    void (*setIntegerProperty)(void* handle, const char* name, int32_t value);
} TavelinSocket;

/* Generic method pointer in a registration record; the declaration text says which type to call it as. */
typedef void (*TavelinMethodEntry)(void);

/* The signatures behind the declaration texts above. */
typedef const char* (*TavelinVersionMethod)(void);
typedef void (*TavelinFillMethod)(const TavelinSocket* socket);
/* A null address behaves as the form without an address. */
typedef void (*TavelinFillAddressMethod)(const TavelinSocket* socket, const char* address, size_t length);

typedef struct TavelinMethodRecord {
    TavelinMethodEntry entry;
    TavelinMethodEntry secondEntry; /* not used: always null */
    const char* declaration;        /* static in the plug-in: valid while it stays loaded */
    uint32_t flags;                 /* carried unchanged; the host gives it no meaning */
} TavelinMethodRecord;

/* What the host passes to the entry point. Either callback may be null; that step is then skipped. */
typedef struct TavelinHost {
    void* context;
    void (*registerPluginVersion)(void* context, int32_t version);
    void (*registerMethod)(void* context, const TavelinMethodRecord* record);
} TavelinHost;

typedef void (*TavelinEntryPoint)(const TavelinHost* host);

#ifdef __cplusplus
}
#endif
