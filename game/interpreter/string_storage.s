| The interpreter's three 256-byte string buffers.
	at	0x487c8
g_string_storage:
	.space	768
