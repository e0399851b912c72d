| The node area's base and free list, the reserved nodes and the master instance's variable base.
	at	0x47c9c
g_node_table:
	.long	0
g_node_free:
	.word	0
	.word	0, 0			| the screen anchor and the scratch node
g_overlay_node:
	.word	0
g_overlay_on:
	.byte	0
	.byte	0
g_master_instance:
	.long	0
