| The loader's state between calls: the unpacker's pass step and the flags of the last file read, which
| the converters read while the resource of that file is registered.
	at	0x47c5c
g_unpack_step:
	.word	0
g_file_flags:
	.byte	0
