| The partition of the data heap, laid out from the main file's header: the resource registry and heap,
| the instance table and heap, the sprite node area with its three reserved nodes, and the master
| instance. All zero until the main file is loaded.
	at	0x47c6e
g_resource_registry:
	.long	0
g_resource_heap:
	.long	0
g_resource_heap_top:
	.long	0
g_resource_max:
	.word	0
g_resource_count:
	.word	0
g_resource_registry_end:
	.long	0
g_instance_table:
	.long	0
g_instance_heap:
	.long	0
g_instance_heap_top:
	.long	0
g_instance_max:
	.word	0
g_instance_count:
	.word	0
g_instance_free:
	.word	0
g_instance_heap_end:
	.long	0
g_node_area_end:
	.long	0
g_node_table:
	.long	0
g_node_free:
	.word	0
g_screen_anchor:
	.word	0
g_scratch_node:
	.word	0
g_overlay_node:
	.word	0
g_overlay_on:
	.byte	0
g_display_variant:
	.byte	0
g_master_instance:
	.long	0
