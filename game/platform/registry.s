| The resource registry: the addresses of the loaded resources, kept sorted by their ids (unsigned), with
| the search by id and the registration of each new resource; and the chaining of the instance table.

	at	0x47198
| Search by id, a bisection over the sorted registry. D2.w = the id. Z set when found, with A1 = the
| resource and D0.w = 4 x its index; Z clear when not (A1 and D0 then name the last entry probed, or are
| as they were for an empty registry). D1-D4 and A0 are kept.
R_047198:
	movem.l	d1/d3/a0,-(a7)
	movea.l	g_resource_registry.l,a0
	moveq	#0,d1				| lo
	move.w	g_resource_count.l,d3
	subq.w	#1,d3				| hi
	bra.b	4f
1:	move.w	d1,d0
	add.w	d3,d0
	lsr.w	#1,d0
	lsl.w	#2,d0				| the middle entry's offset
	movea.l	0(a0,d0.w),a1
	cmp.w	RES_ID(a1),d2
	beq.b	5f
	bcs.b	3f
	move.w	d0,d1				| above it: lo := middle + 1
	lsr.w	#2,d1
	addq.w	#1,d1
	bra.b	4f
3:	move.w	d0,d3				| below it: hi := middle - 1
	lsr.w	#2,d3
	subq.w	#1,d3
4:	cmp.w	d1,d3
	bge.b	1b
5:	movem.l	(a7)+,d1/d3/a0
	rts
	.org	0x471de

| Chains the instance table: every slot free, each linking to the next, the last to one slot past the
| table; then slot 0 is taken off the list for the master instance alone: one instance, the first free slot
| 6. D0, A0 and A1 are kept.
R_0471de:
	movem.l	d0-d1/a0-a1,-(a7)
	movea.l	g_instance_table.l,a1
	movea.l	a1,a0
	move.w	g_instance_max.l,d1
	moveq	#0,d0
	subq.w	#1,d1
	bcs.b	2f
1:	clr.l	(a0)+
	addq.w	#SLOT_BYTES,d0
	move.w	d0,(a0)+
	dbf	d1,1b
2:	clr.w	SLOT_NEXT(a1)
	move.w	#1,g_instance_count.l
	move.w	#SLOT_BYTES,g_instance_free.l
	movem.l	(a7)+,d0-d1/a0-a1
	rts
	.org	0x4721a

| Registration of a new resource: A1 = the resource (at the top of the resource heap), D1 = its length.
| The heap top moves past it (rounded up to even), the registry takes it in id order, and its images and
| sounds are converted. Both limits are tested before anything is written, so a refusal leaves memory as
| it was: a heap top beyond g_heap_end stops the game with FATAL_RESOURCE_HEAP, a registry already full
| with FATAL_TOO_MANY_RESOURCES. D0, D1 and A0 change; A1 is kept, and so is every other register.
R_04721a:
	move.l	d1,d0
	addq.l	#1,d0
	bclr	#0,d0
	add.l	g_resource_heap_top.l,d0
	cmp.l	g_heap_end.l,d0
	ble.b	1f
	move.w	#FATAL_RESOURCE_HEAP,d0
	jsr	R_047848.l
	bra.b	R_04721a
1:	movea.l	d0,a0				| the new heap top
	move.w	g_resource_count.l,d0
	addq.w	#1,d0
	cmp.w	g_resource_max.l,d0
	ble.b	2f
	move.w	#FATAL_TOO_MANY_RESOURCES,d0
	jsr	R_047848.l
	bra.b	R_04721a
2:	move.l	a0,g_resource_heap_top.l
	move.w	d0,g_resource_count.l
	movem.l	d2/a2,-(a7)
	move.w	RES_ID(a1),d2
	move.l	g_resource_registry_end.l,d1
	movea.l	g_resource_registry.l,a0
	move.l	a1,d0				| the entry to place
3:	cmpa.l	d1,a0
	bcc.b	5f
	movea.l	(a0),a2
	cmp.w	RES_ID(a2),d2
	bls.b	4f
	addq.l	#4,a0
	bra.b	3b
4:	move.l	(a0),d2				| from the first id not below the new one, every entry moves up
	move.l	d0,(a0)+
	move.l	d2,d0
	cmpa.l	d1,a0
	bcs.b	4b
5:	move.l	d0,(a0)+
	move.l	a0,g_resource_registry_end.l
	movem.l	(a7)+,d2/a2
	bsr.w	R_040d76
	bsr.w	R_040c9e
	move.b	g_display_variant.l,d0		| 0: the display hook is never called
	cmpi.b	#1,d0
	beq.b	6f
	cmpi.b	#2,d0
	beq.b	6f
	cmpi.b	#3,d0
	beq.b	6f
	cmpi.b	#5,d0
	bne.b	7f
6:	jsr	0x40c9c
7:	rts
	.org	0x472e2			| the rest of the stretch
