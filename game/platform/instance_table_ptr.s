| The address of the instance table: a slot's first long is its instance's variable base, and an
| instance handle is the byte offset of its slot.
	at	0x47c82
g_instance_table:
	.long	0
